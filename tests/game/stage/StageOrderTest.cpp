/*
 * Checks how a level number becomes a course name, how the bank of course names is picked, and
 * that scene names and build indices agree. The lookup tests pass in banks built in memory, while
 * the bank tests after them go through a settings asset written for the test, or through its
 * absence. Draws past the end of a bank use the shared random sequence, so the test that compares
 * them seeds it first.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/stage/SceneName.h"
#include "game/stage/SceneNo.h"
#include "game/stage/StageOrderSetting.h"
#include "support/AssetFolder.h"

namespace {

// Entries count from 1 without padding, so level n of a bank is expected to give "Stage" followed
// by n.
StageOrder BankOf(int count) {
    StageOrder order;
    for (int i = 1; i <= count; ++i) order.Order.push_back("Stage" + std::to_string(i));
    return order;
}

TEST(StageOrderTest, LevelToCourse) {
    const StageOrder bank = BankOf(30);
    struct Case {
        int stage;
        bool randomBuild;
        std::string expected;
    };
    // Levels are 1-based: 30 is the last entry of the bank and 31 the first past it. Past the end
    // with the flag off is left out here, because that result is drawn at random.
    const Case cases[] = {
        {1, true, "Stage1"},    {30, true, "Stage30"}, {31, true, ""},  {1000, true, ""},
        {30, false, "Stage30"}, {0, true, ""},         {-3, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageOrderSetting::GetStageName(bank, c.stage, c.randomBuild), c.expected)
            << "level " << c.stage << " random " << c.randomBuild;
    // With no entries there is nothing to draw from, so even the drawing mode gives an empty name.
    EXPECT_EQ(StageOrderSetting::GetStageName(StageOrder{}, 1, false), "");
}

TEST(StageOrderTest, PastTheBankWithoutRandomBuildDrawsAnEntryWithoutReseeding) {
    const StageOrder bank = BankOf(5);
    // The fixed seed lets the second pass below repeat the same draws.
    sw::Random::InitState(11);
    std::vector<std::string> first;
    for (int i = 0; i < 40; ++i) first.push_back(StageOrderSetting::GetStageName(bank, 6, false));
    // Each draw goes on with the shared sequence: the same level gives different entries.
    EXPECT_GT(std::set<std::string>(first.begin(), first.end()).size(), 1u);
    for (const std::string& name : first) EXPECT_NE(name.find("Stage"), std::string::npos);

    sw::Random::InitState(11);
    // Levels 6 to 45 are all past the five entries. They must repeat the names that level 6 gave
    // alone, so the level number has no influence on the draw.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(StageOrderSetting::GetStageName(bank, 6 + i, false),
                  first[static_cast<size_t>(i)]);
}

TEST(StageOrderTest, BankInForce) {
    struct Case {
        int value;
        int banks;
        int expected;
    };
    // A value that is no valid index falls back to bank 0: 34 is the last index of 35 banks, but
    // out of range for one.
    const Case cases[] = {{0, 2, 0}, {1, 2, 1}, {1, 1, 0}, {34, 1, 0}, {34, 35, 34}, {-1, 3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(StageOrderSetting::BankIndex(c.value, c.banks), c.expected)
            << c.value << " of " << c.banks;
}

// The default StageOrderBank (34) picks the 35th bank when there is one, else bank 0.
TEST(StageOrderTest, CurrentOrderReadsTheTuningValue) {
    for (const int banks : {35, 34}) {
        sw::test::AssetFolder assets;
        std::string json = R"({"OrderList":[)";
        // Each bank carries its own index in Comment, which is how the check below tells which one
        // was picked.
        for (int i = 0; i < banks; ++i)
            json += std::string(i ? "," : "") + R"({"Comment":"bank )" + std::to_string(i) +
                    R"(","Order":["Stage0)" + std::to_string(i % 10) + R"("]})";
        assets.Write("settings/StageOrderSetting.json", json + "]}");
        EXPECT_EQ(StageOrderSetting::GetCurrentStageOrder().Comment,
                  banks == 35 ? "bank 34" : "bank 0");
    }
}

TEST(StageOrderTest, MissingAssetGivesAnEmptyBank) {
    sw::test::AssetFolder assets;
    // A missing asset must be logged as an error, yet callers still get a bank they can read.
    sw::LogCapture log;
    EXPECT_EQ(StageOrderSetting::Instance(), nullptr);
    EXPECT_TRUE(StageOrderSetting::GetCurrentStageOrder().Order.empty());
    EXPECT_GT(log.Count(sw::LogLevel::Error), 0u);
}

TEST(SceneRegistryTest, NamesAndBuildIndices) {
    EXPECT_EQ(SceneNo::Count, 134);
    struct Case {
        const char* name;
        int index;
    };
    // The table is checked in both directions, name to index and index to name. Index 133 is the
    // last one, as Count is 134.
    const Case cases[] = {{SceneName::LOADING, 0},        {SceneName::MAIN, 1},
                          {SceneName::STAGE01, 2},        {SceneName::STAGE41, 42},
                          {SceneName::_DEBUG_FACIAL, 65}, {SceneName::STAGE_BLANK, 94},
                          {SceneName::STAGE01_02_B, 97},  {SceneName::STAGE_CR_51_02_E, 133}};
    for (const Case& c : cases) {
        EXPECT_EQ(SceneNo::IndexOf(c.name), c.index) << c.name;
        EXPECT_EQ(SceneName::All[static_cast<size_t>(c.index)], c.name);
    }
    EXPECT_STREQ(SceneName::STAGE01_02_B, "Stage01_02_b");
    EXPECT_STREQ(SceneName::_DEBUG_FACIAL, "_DebugFacial");
    EXPECT_EQ(SceneNo::STAGE_BLANK, 94);
    EXPECT_EQ(SceneNo::_DEBUG_FACIAL, 65);
    // An unknown name gives -1, which must not be used as an index into All.
    EXPECT_EQ(SceneNo::IndexOf("Stage99"), -1);
}

}  // namespace
