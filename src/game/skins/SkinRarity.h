#pragma once

#include <cstdint>

#include "engine/content/Reflection.h"

// How rare the skins of a page are. Secret pages belong to the mysterious bonus and are never
// sold.
enum class SkinRarity : int32_t { Common = 0, Rare = 1, SuperRare = 2, Secret = 3 };

SW_ENUM_NAMES(SkinRarity, {"Common", SkinRarity::Common}, {"Rare", SkinRarity::Rare},
              {"SuperRare", SkinRarity::SuperRare}, {"Secret", SkinRarity::Secret})
