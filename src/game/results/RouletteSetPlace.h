#pragma once

#include <cstdint>

#include "engine/content/Reflection.h"

// Which side of the dial a multiplier label sits on.
enum class RouletteSetPlace : int32_t { Center = 0, Right = 1, Left = 2 };

SW_ENUM_NAMES(RouletteSetPlace, {"Center", RouletteSetPlace::Center},
              {"Right", RouletteSetPlace::Right}, {"Left", RouletteSetPlace::Left})
