/*
 * Pins down the exact text SandwichNaming builds from a stack of food, a star count and a heat
 * flag. CreateFoodCountList is checked first, because its order decides the order of the names.
 * The other tests pass tables to ExpectNames, which compares whole strings: a leading size or
 * disgust word, a heat word, the foods grouped by count with " & " between groups, and a fixed
 * last word. Spaces are part of the expected result.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/results/SandwichNaming.h"

namespace {

using F = FoodType;
using FoodCount = SandwichNaming::FoodCount;

// Consecutive runs of one kind, in order: {{F::TOMATO, 2}, {F::EGG, 1}} is TOMATO TOMATO EGG.
std::vector<FoodType> Runs(std::initializer_list<std::pair<FoodType, int>> runs) {
    // Run lengths must not be negative, since the cast to size_t would turn one into a huge insert
    // count.
    std::vector<FoodType> out;
    for (const auto& [type, n] : runs) out.insert(out.end(), static_cast<size_t>(n), type);
    return out;
}

FoodCount Counted(FoodType type, int32_t count) {
    FoodCount c(type);
    c.Count = count;
    return c;
}

TEST(SandwichNaming, CountListIsStableByCountDescending) {
    struct Case {
        const char* what;
        std::vector<FoodType> stack;
        std::vector<FoodCount> expected;
    };
    // Equal counts keep the order of first appearance, so TOMATO stays ahead of EGG at 2 each. The
    // list is raw: peppers are still in it, and GARBAGE and BANANA_PEEL are separate records. Both
    // are dealt with later, when the name is built.
    const Case cases[] = {
        {"empty", {}, {}},
        {"tie keeps first occurrence",
         {F::TOMATO, F::EGG, F::EGG, F::TOMATO, F::CHEESE},
         {Counted(F::TOMATO, 2), Counted(F::EGG, 2), Counted(F::CHEESE, 1)}},
        {"larger count moves ahead of an earlier kind",
         {F::CHEESE, F::TOMATO, F::EGG, F::EGG, F::TOMATO, F::EGG},
         {Counted(F::EGG, 3), Counted(F::TOMATO, 2), Counted(F::CHEESE, 1)}},
        {"peppers and shared names are neither dropped nor merged",
         {F::BANANA_PEEL, F::HOTPEPPER, F::GARBAGE, F::HOTPEPPER_GREEN},
         {Counted(F::BANANA_PEEL, 1), Counted(F::HOTPEPPER, 1), Counted(F::GARBAGE, 1),
          Counted(F::HOTPEPPER_GREEN, 1)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SandwichNaming::CreateFoodCountList(c.stack), c.expected) << c.what;
}

struct NameCase {
    const char* what;
    std::vector<FoodType> stack;
    int32_t star;
    std::string expected;
};

// Each case runs with the flag off and on and expects the same text, so the flag must not
// influence the name. Heat words come from the peppers in the stack.
void ExpectNames(std::initializer_list<NameCase> cases) {
    for (const NameCase& c : cases) {
        for (bool hot : {false, true}) {
            EXPECT_EQ(SandwichNaming::GenerateName(c.stack, c.star, hot), c.expected)
                << c.what << " (hot " << hot << ")";
        }
    }
}

TEST(SandwichNaming, WorkedExamples) {
    const std::vector<FoodType> badStack{F::GARBAGE, F::SOCKS, F::BANANA_PEEL, F::TOMATO,
                                         F::GARBAGE};
    // In the pepper case all 7 items count for the size word, the 3 peppers give the heat word,
    // and only 3 tomatoes and 1 egg are listed. In the bad stack 2 garbage and 1 peel become 3,
    // which opens a group of its own ahead of socks and tomato at 1 each.
    ExpectNames({
        {"count groups",
         {F::TOMATO, F::LETTUCE, F::TOMATO, F::CHEESE},
         2,
         "双层 西红柿 & 生菜 奶酪 三明治"},
        {"peppers season and vanish",
         {F::HOTPEPPER, F::TOMATO, F::HOTPEPPER_GREEN, F::TOMATO, F::TOMATO, F::EGG, F::HOTPEPPER},
         3,
         "大份 辣 三层 西红柿 & 鸡蛋 三明治"},
        {"disgust word at no star", badStack, 0, "恶心 三层 垃圾 & 袜子 西红柿 三明治"},
        {"size word once a star is won", badStack, 1, "大份 三层 垃圾 & 袜子 西红柿 三明治"},
        {"merge joins an equal count group",
         {F::TOMATO, F::TOMATO, F::GARBAGE, F::BANANA_PEEL},
         1,
         "双层 西红柿 垃圾 三明治"},
        {"six of one", Runs({{F::TOMATO, 6}}), 1, "大份 西红柿 三明治"},
        {"single", {F::TOMATO}, 1, "西红柿 三明治"},
        {"empty stack keeps the leading space", {}, 0, " 三明治"},
        {"only peppers", {F::HOTPEPPER, F::HOTPEPPER}, 1, "辣 三明治"},
    });
}

TEST(SandwichNaming, LeadingWordChoosesDisgustOnlyForNoStarWithBadFood) {
    // The disgust word needs both exactly 0 stars and at least one bad item; otherwise the size
    // word rule applies, and that gives nothing below 5 items. A star of -1 therefore takes the
    // size path, and one sock gets no leading word.
    ExpectNames({
        {"star 0 without bad food", Runs({{F::TOMATO, 5}}), 0, "大份 西红柿 三明治"},
        {"star 0 without bad food, small", {F::TOMATO}, 0, "西红柿 三明治"},
        {"bad food with stars", Runs({{F::SOCKS, 10}}), 3, "特大份 袜子 三明治"},
        {"a negative star is not 0", {F::SOCKS}, -1, "袜子 三明治"},
        {"one bad item among good food", {F::TOMATO, F::POOP}, 0, "恶心 西红柿 污物 三明治"},
        {"disgust then heat", {F::SOCKS, F::HOTPEPPER}, 0, "恶心 辣 袜子 三明治"},
        {"peppers are not bad", {F::HOTPEPPER}, 0, "辣 三明治"},
    });
}

TEST(SandwichNaming, SizeWordStepsEveryFiveItemsAndRepeatsAfterTwentyFive) {
    // The size word follows the total divided by 5, while the word before the food follows the
    // remainder of that food's own count. So 9 eggs give the word for 5 to 9 plus the count word
    // for 4, and 25 eggs give neither.
    ExpectNames({
        {"4", Runs({{F::EGG, 4}}), 1, "特殊的 鸡蛋 三明治"},
        {"5", Runs({{F::EGG, 5}}), 1, "大份 鸡蛋 三明治"},
        {"9", Runs({{F::EGG, 9}}), 1, "大份 特殊的 鸡蛋 三明治"},
        {"10", Runs({{F::EGG, 10}}), 1, "特大份 鸡蛋 三明治"},
        {"15", Runs({{F::EGG, 15}}), 1, "巨大份 鸡蛋 三明治"},
        {"20", Runs({{F::EGG, 20}}), 1, "超大份 鸡蛋 三明治"},
        {"24", Runs({{F::EGG, 24}}), 1, "超大份 特殊的 鸡蛋 三明治"},
        {"25", Runs({{F::EGG, 25}}), 1, "鸡蛋 三明治"},
        {"peppers and bad food count as items", Runs({{F::HOTPEPPER, 3}, {F::POOP, 2}}), 1,
         "大份 辣 双层 污物 三明治"},
    });
}

TEST(SandwichNaming, CountWordRepeatsEveryFive) {
    // Remainders 0 and 1 have no word, so 27 tomatoes read like 2. Groups are split on the real
    // count, not on the word: 6 eggs and 5 tomatoes both lack a word but are still separated by "
    // & ".
    ExpectNames({
        {"2", Runs({{F::TOMATO, 2}}), 1, "双层 西红柿 三明治"},
        {"3", Runs({{F::TOMATO, 3}}), 1, "三层 西红柿 三明治"},
        {"4", Runs({{F::TOMATO, 4}}), 1, "特殊的 西红柿 三明治"},
        {"5", Runs({{F::TOMATO, 5}}), 1, "大份 西红柿 三明治"},
        {"7", Runs({{F::TOMATO, 7}}), 1, "大份 双层 西红柿 三明治"},
        {"27", Runs({{F::TOMATO, 27}}), 1, "双层 西红柿 三明治"},
        {"three count groups", Runs({{F::TOMATO, 1}, {F::CHEESE, 3}, {F::EGG, 2}, {F::SUSHI, 1}}),
         1, "大份 三层 奶酪 & 双层 鸡蛋 & 西红柿 寿司 三明治"},
        {"a count without a word still opens its own group", Runs({{F::TOMATO, 5}, {F::EGG, 6}}), 1,
         "特大份 鸡蛋 & 西红柿 三明治"},
    });
}

TEST(SandwichNaming, HeatWordSumsThePeppersAndRepeatsAfterTwenty) {
    // Pepper kinds are added together before the word is chosen, so 2 + 2 + 1 reaches the step at
    // 5. The word changes every 5 peppers and is back at the first one at 20.
    ExpectNames({
        {"4", Runs({{F::HOTPEPPER, 4}}), 1, "辣 三明治"},
        {"5 of three kinds",
         Runs({{F::HOTPEPPER, 2}, {F::HOTPEPPER_GREEN, 2}, {F::HOTPEPPER_YELLOW, 1}}), 1,
         "大份 特辣 三明治"},
        {"10", Runs({{F::HOTPEPPER_YELLOW, 10}}), 1, "特大份 超辣 三明治"},
        {"15", Runs({{F::HOTPEPPER_GREEN, 15}}), 1, "巨大份 死神辣 三明治"},
        {"20", Runs({{F::HOTPEPPER, 20}}), 1, "超大份 辣 三明治"},
        {"peppers leave the count groups",
         {F::HOTPEPPER, F::HOTPEPPER, F::TOMATO, F::EGG, F::HOTPEPPER_GREEN},
         1,
         "大份 辣 西红柿 鸡蛋 三明治"},
    });
}

TEST(SandwichNaming, DisgustWordCountsBadItemsAndRepeatsAfterTwenty) {
    // Only bad items count here: 5 + 5 gives the word for 10 and the tomato adds nothing. Totals
    // of 4 and 5 share one word, and 20 returns to it.
    ExpectNames({
        {"4", Runs({{F::SOCKS, 4}}), 0, "恶心 特殊的 袜子 三明治"},
        {"5", Runs({{F::SOCKS, 5}}), 0, "恶心 袜子 三明治"},
        {"10 items over two kinds", Runs({{F::POOP, 5}, {F::KRAKEN, 5}, {F::TOMATO, 1}}), 0,
         "糟透了 污物 海妖 & 西红柿 三明治"},
        {"15", Runs({{F::KRAKEN, 15}}), 0, "讨厌 海妖 三明治"},
        {"20", Runs({{F::KRAKEN, 20}}), 0, "恶心 海妖 三明治"},
    });
}

TEST(SandwichNaming, GarbageAndBananaPeelAreListedAsOne) {
    // The merge adds the peel's count to the garbage record and leaves that record where it was.
    // With 2 tomatoes, 2 peels and 1 garbage, garbage becomes 3 but stays behind the tomatoes.
    // With no garbage in the stack, the peel record stays and shows the same name.
    ExpectNames({
        {"peel alone keeps its own record", {F::BANANA_PEEL, F::TOMATO}, 1, "垃圾 西红柿 三明治"},
        {"garbage alone", {F::GARBAGE, F::GARBAGE}, 1, "双层 垃圾 三明治"},
        {"peel first, merged into garbage's place",
         Runs({{F::BANANA_PEEL, 2}, {F::GARBAGE, 1}, {F::TOMATO, 1}}), 1,
         "三层 垃圾 & 西红柿 三明治"},
        {"merged record is not sorted again",
         Runs({{F::TOMATO, 2}, {F::BANANA_PEEL, 2}, {F::GARBAGE, 1}}), 1,
         "大份 双层 西红柿 & 三层 垃圾 三明治"},
        {"peppers share a name but are never listed",
         {F::HOTPEPPER, F::HOTPEPPER_YELLOW, F::TOMATO},
         1,
         "辣 西红柿 三明治"},
    });
}

TEST(SandwichNaming, UnknownKindIsCountedButNamesNothing) {
    sw::LogCapture log;
    const std::vector<FoodType> stack{F::TOMATO, static_cast<FoodType>(99)};
    // The unknown kind contributes an empty name but keeps its separator, hence the two spaces. It
    // is not bad food either, so 0 stars bring no disgust word.
    EXPECT_EQ(SandwichNaming::GenerateName(stack, 0, false), "西红柿  三明治");
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error, "Food.GetName: unknown FoodType 99"));
}

}  // namespace
