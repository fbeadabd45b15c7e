/*
 * Defines the food kinds as fixed integers and registers a text name for each. Values and names
 * have to agree entry by entry, and FoodCatalogue reads its table by the same integers, so a new
 * kind needs the next value, a name here, a table row and a larger COUNT.
 */
#pragma once

#include <cstdint>

#include "engine/content/Reflection.h"

// Food kinds. The values index the food template lists and are stored in tuning values, so
// they never change.
enum class FoodType : int32_t {
    TOMATO = 0,
    SUSHI = 1,
    CHICKEN = 2,
    LETTUCE = 3,
    STEAK = 4,
    EGG = 5,
    GARBAGE = 6,
    CHEESE = 7,
    HOTPEPPER = 8,
    BACON = 9,
    SOCKS = 10,
    MEAT = 11,
    KRAKEN = 12,
    BANANA_PEEL = 13,
    POOP = 14,
    HOTPEPPER_YELLOW = 15,
    HOTPEPPER_GREEN = 16,
    AVOCADO = 17,
};

SW_ENUM_NAMES(FoodType, {"TOMATO", FoodType::TOMATO}, {"SUSHI", FoodType::SUSHI},
              {"CHICKEN", FoodType::CHICKEN}, {"LETTUCE", FoodType::LETTUCE},
              {"STEAK", FoodType::STEAK}, {"EGG", FoodType::EGG}, {"GARBAGE", FoodType::GARBAGE},
              {"CHEESE", FoodType::CHEESE}, {"HOTPEPPER", FoodType::HOTPEPPER},
              {"BACON", FoodType::BACON}, {"SOCKS", FoodType::SOCKS}, {"MEAT", FoodType::MEAT},
              {"KRAKEN", FoodType::KRAKEN}, {"BANANA_PEEL", FoodType::BANANA_PEEL},
              {"POOP", FoodType::POOP}, {"HOTPEPPER_YELLOW", FoodType::HOTPEPPER_YELLOW},
              {"HOTPEPPER_GREEN", FoodType::HOTPEPPER_GREEN}, {"AVOCADO", FoodType::AVOCADO})
