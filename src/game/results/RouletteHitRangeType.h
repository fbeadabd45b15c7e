#pragma once

#include <cstdint>

#include "engine/content/Reflection.h"

// The roulette's bands, from the middle of the swing out.
enum class RouletteHitRangeType : int32_t { Center = 0, SemiCenter = 1, Edge = 2 };

SW_ENUM_NAMES(RouletteHitRangeType, {"Center", RouletteHitRangeType::Center},
              {"SemiCenter", RouletteHitRangeType::SemiCenter},
              {"Edge", RouletteHitRangeType::Edge})
