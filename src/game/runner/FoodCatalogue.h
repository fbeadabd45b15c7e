#pragma once

#include <cstdint>
#include <string_view>

#include "game/runner/FoodType.h"

// The static food-kind operations; Food exposes them as Food::GetName, Food::IsBad, Food::IsHot.
class FoodCatalogue {
public:
    // Number of kinds; every per-kind template list holds this many entries.
    static constexpr int32_t COUNT = 18;

    static bool IsValid(FoodType type);
    // Display name. A value that is not a kind logs an error and names nothing ("").
    static std::string_view GetName(FoodType type);
    // The five bad kinds; false for a value that is not a kind.
    static bool IsBad(FoodType type);
    // The three peppers; false for a value that is not a kind.
    static bool IsHot(FoodType type);
};
