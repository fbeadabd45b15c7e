/*
 * Plays whole levels without a display and checks what the results leave behind in the coins, the
 * level and the skins. HeadlessGame writes one JSON line for each attempt, and the tests compare
 * those lines, or the list of attempts, with the saved data. The random seed is applied before
 * each game is constructed. The second test also closes and reopens the preference file between
 * games, to show that progress survives a restart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../flow/FlowTestWorld.h"
#include "app/headless/HeadlessGame.h"
#include "data/AppData.h"
#include "data/Data.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "game/skins/RewardSetting.h"
#include "support/TempDir.h"

namespace {

class ResultHeadlessTest : public FlowTestWorld {};

// Without the roulette: every goal's line carries its result and the balance after the Next
// button paid it, the odd levels' reward multiplied through the advertisement button.
TEST_F(ResultHeadlessTest, GoalLinesCarryTheResultAndTheBalanceAfterTheLevel) {
    sw::Prefs::SetInt("EnableRouletteBonus", 0);
    std::ostringstream out;
    HeadlessGame::ApplySeed(7);
    HeadlessGame game({.levels = 2, .json = true}, out);
    ASSERT_EQ(game.Play(), HeadlessGame::Result::Finished);

    const std::set<std::string> faces = {"SUCCESS", "HOT", "YUCKY", "HOT_EX"};
    std::istringstream lines(out.str());
    int goals = 0;
    // The expected balance, summed up independently of the game. It starts at 0, so the test
    // relies on a save without coins.
    int coins = 0;
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json j = nlohmann::json::parse(line);
        ASSERT_TRUE(j.contains("coins")) << line;
        // Deaths write a line as well, but without stars, and the balance must stay at what the
        // goals so far have paid.
        if (j["outcome"] != "goal") {
            EXPECT_FALSE(j.contains("stars")) << line;
            EXPECT_EQ(j["coins"].get<int>(), coins) << "a death pays nothing";
            continue;
        }
        ++goals;
        ASSERT_TRUE(j.contains("stars") && j.contains("face") && j.contains("name")) << line;
        const int stars = j["stars"].get<int>();
        // At least 1 because a cleared level never shows 0 stars.
        EXPECT_GE(stars, 1);
        EXPECT_LE(stars, 3);
        EXPECT_TRUE(faces.contains(j["face"].get<std::string>())) << line;
        EXPECT_FALSE(j["name"].get<std::string>().empty());
        const RewardSetting* rewards = RewardSetting::Instance();
        const int level = j["level"].get<int>();
        // Level 1 adds its star reward times ResultAdCoinPow, level 2 adds its plain reward. The
        // line must already hold the new sum, so it has to be written after the payment.
        coins += rewards->GetStarCoin(stars) *
                 (HeadlessGame::ClaimsRoulette(level) ? rewards->ResultAdCoinPow : 1);
        EXPECT_EQ(j["coins"].get<int>(), coins) << line;
    }
    // Without this count the test would pass on output that has no goal lines at all.
    EXPECT_EQ(goals, 2);
    EXPECT_EQ(Data::Coin(), coins);
    EXPECT_EQ(Data::CurrentLevel(), 3);
}

// Two launches on one data folder: the second continues where the first stopped, with the
// level, coins, owned and selected skins and the gauge the first left.
TEST_F(ResultHeadlessTest, ASecondLaunchContinuesWhereTheFirstStopped) {
    struct Progress {
        int level = 0;
        int coins = 0;
        int gauge = 0;
        std::vector<std::string> owned;
        std::string selected;
        // Compares all five fields, including the order of the owned skins, so a single check
        // covers the whole state.
        bool operator==(const Progress&) const = default;
    };
    const auto read = [] {
        return Progress{Data::CurrentLevel(), Data::Coin(), Data::MysteriousPercent(),
                        Data::Skin().HaveSkin, Data::SelectSkin()};
    };
    const sw::test::TempDir folder("sw-relaunch");
    const std::filesystem::path file = folder / sw::PreferenceStore::kFileName;
    // One process: open the store, play, close the store.
    const auto launch = [&](int levels, Progress& atBoot, Progress& atEnd,
                            std::vector<HeadlessGame::Attempt>& attempts) {
        // Drops the data held in memory before the file is opened. Otherwise the second launch
        // could see the first one's values without reading them from disk.
        AppData::ResetInstance();
        ASSERT_TRUE(sw::Prefs::Open(file));
        atBoot = read();
        std::ostringstream out;
        HeadlessGame::ApplySeed(5);
        HeadlessGame game({.levels = levels, .json = true, .shopEveryLevels = 2}, out);
        ASSERT_EQ(game.Play(), HeadlessGame::Result::Finished);
        attempts = game.Attempts();
        // Read while the store is still open; closing it ends the simulated process.
        atEnd = read();
        sw::Prefs::Close();
    };

    Progress boot1, end1, boot2, end2;
    std::vector<HeadlessGame::Attempt> first, second;
    // A short session of its own that only writes the setting to the file, so both launches find
    // it there.
    AppData::ResetInstance();
    ASSERT_TRUE(sw::Prefs::Open(file));
    // Every cleared level fills the gauge: level 2's offer is claimed.
    sw::Prefs::SetInt("MysteriousFastRate", 100);
    sw::Prefs::Close();
    launch(2, boot1, end1, first);
    launch(2, boot2, end2, second);

    EXPECT_EQ(boot1.level, 1);
    EXPECT_EQ(end1.level, 3);
    EXPECT_GT(end1.coins, 0);
    EXPECT_GT(end1.owned.size(), boot1.owned.size()) << "the claimed secret skin";
    // The heart of the test: what the second launch reads at its start equals what the first had
    // at its end.
    EXPECT_EQ(boot2, end1);
    // Guards the call to front() below, which is undefined on an empty vector.
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front().level, 3);
    EXPECT_EQ(end2.level, 5);
    // The second launch may add skins of its own, so the lists need not be equal; each skin owned
    // before must still be there.
    for (const std::string& id : end1.owned)
        EXPECT_NE(std::find(end2.owned.begin(), end2.owned.end(), id), end2.owned.end()) << id;
}

}  // namespace
