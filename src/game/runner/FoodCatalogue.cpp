/*
 * Answers questions about a food kind by using its numeric value as an index into one constant
 * table. The name, bad and hot lookups share a range check that runs before the table is read, so
 * a number outside the enum gives an empty name or false and not a read past the end.
 */
#include "game/runner/FoodCatalogue.h"

#include <array>
#include <string>

#include "engine/core/Log.h"

namespace {

// Rows are found by position alone: a row inserted or moved in the table shifts the answers for
// the kinds behind it.
struct KindInfo {
    std::string_view name;
    bool bad;
    bool hot;
};

// In FoodType order.
constexpr std::array<KindInfo, FoodCatalogue::COUNT> kKinds{{
    {"西红柿", false, false},  // TOMATO
    {"寿司", false, false},    // SUSHI
    {"鸡肉", false, false},    // CHICKEN
    {"生菜", false, false},    // LETTUCE
    {"牛肉", false, false},    // STEAK
    {"鸡蛋", false, false},    // EGG
    {"垃圾", true, false},     // GARBAGE
    {"奶酪", false, false},    // CHEESE
    {"小米辣", false, true},   // HOTPEPPER
    {"培根", false, false},    // BACON
    {"袜子", true, false},     // SOCKS
    {"肉", false, false},      // MEAT
    {"海妖", true, false},     // KRAKEN
    {"垃圾", true, false},     // BANANA_PEEL
    {"污物", true, false},     // POOP
    {"小米辣", false, true},   // HOTPEPPER_YELLOW
    {"小米辣", false, true},   // HOTPEPPER_GREEN
    {"牛油果", false, false},  // AVOCADO
}};

}  // namespace

bool FoodCatalogue::IsValid(FoodType type) {
    const auto value = static_cast<int32_t>(type);
    return value >= 0 && value < COUNT;
}

std::string_view FoodCatalogue::GetName(FoodType type) {
    if (!IsValid(type)) {
        sw::Log::Error("Food.GetName: unknown FoodType " +
                       std::to_string(static_cast<int32_t>(type)));
        return {};
    }
    return kKinds[static_cast<size_t>(type)].name;
}

bool FoodCatalogue::IsBad(FoodType type) {
    return IsValid(type) && kKinds[static_cast<size_t>(type)].bad;
}

bool FoodCatalogue::IsHot(FoodType type) {
    return IsValid(type) && kKinds[static_cast<size_t>(type)].hot;
}
