/*
 * Pins the table of food kinds: the number, enum name, display name and bad and hot flags of each,
 * and the answers given for numbers outside the table. Both tests capture the log, the first to
 * show that known kinds raise no error and the second to show that an unknown one is reported.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/runner/FoodCatalogue.h"

namespace {

TEST(FoodCatalogue, EveryKindHasItsValueNameDisplayNameAndClass) {
    struct Case {
        FoodType type;
        int32_t value;
        const char* enumName;
        const char* displayName;
        bool bad;
        bool hot;
    };
    // The numbers are written out so that inserting or reordering a kind fails here. Display names
    // are not unique: GARBAGE shares its name with BANANA_PEEL, and the three peppers share one,
    // so a name cannot be turned back into a kind. No kind is both bad and hot.
    const Case cases[] = {
        {FoodType::TOMATO, 0, "TOMATO", "西红柿", false, false},
        {FoodType::SUSHI, 1, "SUSHI", "寿司", false, false},
        {FoodType::CHICKEN, 2, "CHICKEN", "鸡肉", false, false},
        {FoodType::LETTUCE, 3, "LETTUCE", "生菜", false, false},
        {FoodType::STEAK, 4, "STEAK", "牛肉", false, false},
        {FoodType::EGG, 5, "EGG", "鸡蛋", false, false},
        {FoodType::GARBAGE, 6, "GARBAGE", "垃圾", true, false},
        {FoodType::CHEESE, 7, "CHEESE", "奶酪", false, false},
        {FoodType::HOTPEPPER, 8, "HOTPEPPER", "小米辣", false, true},
        {FoodType::BACON, 9, "BACON", "培根", false, false},
        {FoodType::SOCKS, 10, "SOCKS", "袜子", true, false},
        {FoodType::MEAT, 11, "MEAT", "肉", false, false},
        {FoodType::KRAKEN, 12, "KRAKEN", "海妖", true, false},
        {FoodType::BANANA_PEEL, 13, "BANANA_PEEL", "垃圾", true, false},
        {FoodType::POOP, 14, "POOP", "污物", true, false},
        {FoodType::HOTPEPPER_YELLOW, 15, "HOTPEPPER_YELLOW", "小米辣", false, true},
        {FoodType::HOTPEPPER_GREEN, 16, "HOTPEPPER_GREEN", "小米辣", false, true},
        {FoodType::AVOCADO, 17, "AVOCADO", "牛油果", false, false},
    };
    // Both counts must equal the 18 rows above, so a new kind fails the test until it has a row
    // here.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(FoodCatalogue::COUNT));
    ASSERT_EQ(sw::EnumNames<FoodType>::Values().size(), static_cast<size_t>(FoodCatalogue::COUNT));
    sw::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enumName);
        EXPECT_EQ(static_cast<int32_t>(c.type), c.value);
        EXPECT_STREQ(sw::EnumToString(c.type), c.enumName);
        EXPECT_TRUE(FoodCatalogue::IsValid(c.type));
        EXPECT_EQ(FoodCatalogue::GetName(c.type), c.displayName);
        EXPECT_EQ(FoodCatalogue::IsBad(c.type), c.bad);
        EXPECT_EQ(FoodCatalogue::IsHot(c.type), c.hot);
    }
    EXPECT_EQ(log.Count(sw::LogLevel::Error), 0u);
}

TEST(FoodCatalogue, ValueOutsideTheKindsNamesNothingAndLogsAnError) {
    // -1 and 18 are the nearest values on either side of the valid range 0 to 17.
    for (int32_t value : {-1, 18, 1000}) {
        SCOPED_TRACE(value);
        sw::LogCapture log;
        const auto type = static_cast<FoodType>(value);
        EXPECT_FALSE(FoodCatalogue::IsValid(type));
        EXPECT_EQ(FoodCatalogue::GetName(type), "");
        EXPECT_TRUE(log.Contains(sw::LogLevel::Error,
                                 "Food.GetName: unknown FoodType " + std::to_string(value)));
        // An unknown value counts as neither bad nor hot, so callers that ask only these two treat
        // it like ordinary food.
        EXPECT_FALSE(FoodCatalogue::IsBad(type));
        EXPECT_FALSE(FoodCatalogue::IsHot(type));
    }
}

}  // namespace
