#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/runner/FoodType.h"

// The generated name of a finished sandwich and the per-kind counts of its stack.
class SandwichNaming {
public:
    struct FoodCount {
        explicit FoodCount(::FoodType type) : FoodType(type) {}
        bool operator==(const FoodCount&) const = default;

        int32_t Count = 1;
        ::FoodType FoodType;
    };

    // Indexed by count mod 5: 1 and every fifth count after it carry no word.
    static constexpr std::array<std::string_view, 5> countPrefixs{"", "", "双层", "三层", "特殊的"};
    // Indexed by (items / 5) mod 5.
    static constexpr std::array<std::string_view, 5> sizePrefixs{"", "大份", "特大份", "巨大份",
                                                                 "超大份"};
    // Indexed by (peppers / 5) mod 4.
    static constexpr std::array<std::string_view, 4> hotPrefixs{"辣", "特辣", "超辣", "死神辣"};
    // Indexed by (bad items / 5) mod 4.
    static constexpr std::array<std::string_view, 4> badPrefixs{"恶心", "恶心", "糟透了", "讨厌"};

    // One record per distinct kind, most frequent first; ties keep first-occurrence order.
    static std::vector<FoodCount> CreateFoodCountList(std::span<const FoodType> foodList);

    // foodList in stack order; star as judged before any display adjustment. hot is accepted
    // for the caller's sake and not consulted.
    static std::string GenerateName(std::span<const FoodType> foodList, int32_t star, bool hot);
};
