/*
 * Plays whole autopiloted games on a test world and checks the result, the recorded attempts and
 * the lines written to the output stream. PlayOnce seeds, builds and plays one game and hands back
 * all three, which the tests compare with each other, with a fixed list or with a second run. The
 * seed lives in the stored preferences and a stored one wins, so a test that plays twice must
 * clear the store in between. The formatting test needs no world and pins the exact text and JSON
 * form of an attempt.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FlowTestWorld.h"
#include "app/headless/HeadlessGame.h"
#include "data/Data.h"
#include "engine/content/Reflection.h"
#include "engine/platform/Prefs.h"

namespace {

// Taken from the enum's own reflected names, so a new kind of food is accepted in the stacks below
// without an edit here.
const std::set<std::string> kFoodNames = [] {
    std::set<std::string> names;
    for (const auto& [name, value] : sw::EnumNames<FoodType>::Values()) names.insert(name);
    return names;
}();

class HeadlessGameTest : public FlowTestWorld {
protected:
    // One autoplayed game on this world's store; its standard output.
    std::string PlayOnce(int seed, HeadlessGame::Result& result,
                         std::vector<HeadlessGame::Attempt>& attempts, int levels = 1) {
        std::ostringstream out;
        // Has to come before the game is built and played. It takes effect only while no seed is
        // stored: after a call with 5, a call with 9 still leaves 5.
        HeadlessGame::ApplySeed(seed);
        HeadlessGame game({.levels = levels, .json = true}, out);
        result = game.Play();
        // The caller's vector must own the attempts, because the game is a local and is gone on
        // return.
        attempts = game.Attempts();
        return out.str();
    }
};

TEST_F(HeadlessGameTest, BootsPressesPlayAndSteersToTheGoal) {
    HeadlessGame::Result result{};
    std::vector<HeadlessGame::Attempt> attempts;
    const std::string out = PlayOnce(7, result, attempts);

    EXPECT_EQ(result, HeadlessGame::Result::Finished);
    // Stops the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(attempts.empty());
    EXPECT_EQ(attempts.back().outcome, "goal");
    // One level is played by default, so the last attempt is the one that reached the goal of
    // level 1. Earlier attempts at it may have ended in a trap or a fall.
    EXPECT_EQ(attempts.back().level, 1);
    EXPECT_EQ(Data::Seed(), "7");

    // One JSON object per attempt and nothing else on standard output.
    std::istringstream lines(out);
    size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        // Text that is not JSON makes parse throw, which fails the test, so a stray log line on
        // the stream is noticed.
        const nlohmann::json j = nlohmann::json::parse(line);
        // The keys are checked first because operator[] on a non-const JSON object would quietly
        // add a missing one as null.
        ASSERT_TRUE(j.contains("level") && j.contains("course") && j.contains("outcome") &&
                    j.contains("stack"));
        EXPECT_TRUE(j["outcome"] == "goal" || j["outcome"] == "trap" || j["outcome"] == "fall");
        for (const auto& name : j["stack"])
            EXPECT_TRUE(kFoodNames.contains(name.get<std::string>())) << name;
    }
    EXPECT_EQ(count, attempts.size());
    // The policy collects food on the way: the goal is not reached with an empty sandwich.
    EXPECT_FALSE(attempts.back().stack.empty());
}

// The same seed plays the same game as it did when this was written: engine work (physics,
// transforms, frame order) must not change what happens on the course. A deliberate change
// to these courses or to the autopilot updates the lines below.
TEST_F(HeadlessGameTest, ASeedPlaysTheGameItAlwaysPlayed) {
    HeadlessGame::Result result{};
    std::vector<HeadlessGame::Attempt> attempts;
    PlayOnce(7, result, attempts, 3);
    std::vector<std::string> lines;
    for (const HeadlessGame::Attempt& a : attempts) {
        // The fields are level, course, outcome, stars, face and coins, then the stack in its own
        // order: "1 Stage01 goal 3 SUCCESS 200 TOMATO ...".
        std::string line = std::to_string(a.level) + " " + a.course + " " + a.outcome + " " +
                           std::to_string(a.stars) + " " + a.face + " " + std::to_string(a.coins);
        for (const FoodType food : a.stack) line += std::string(" ") + sw::EnumToString(food);
        lines.push_back(line);
    }
    // Comparing the whole vector also fixes the number of attempts: three levels in three lines,
    // so a single retry would fail the test.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "1 Stage01 goal 3 SUCCESS 200 TOMATO LETTUCE CHEESE TOMATO EGG LETTUCE "
                         "BACON CHEESE TOMATO LETTUCE",
                         "2 Stage02 goal 3 SUCCESS 300 BACON LETTUCE EGG CHEESE TOMATO SOCKS "
                         "LETTUCE AVOCADO TOMATO CHEESE BACON TOMATO LETTUCE CHEESE",
                         "3 Stage03 goal 3 SUCCESS 200 SUSHI EGG HOTPEPPER CHICKEN LETTUCE TOMATO "
                         "SUSHI AVOCADO CHEESE HOTPEPPER_GREEN CHICKEN EGG SUSHI",
                     }));
}

TEST_F(HeadlessGameTest, ASeedReplaysTheSameGame) {
    HeadlessGame::Result first{}, second{};
    std::vector<HeadlessGame::Attempt> a, b;
    const std::string outA = PlayOnce(11, first, a);
    // A fresh data folder again: the first game stored its progress.
    sw::Prefs::DeleteAll();
    // Deleting the preferences does not touch the AppData object already in memory, so it is
    // dropped as well before the second game.
    AppData::ResetInstance();
    const std::string outB = PlayOnce(11, second, b);
    EXPECT_EQ(first, second);
    EXPECT_EQ(outA, outB);
}

TEST_F(HeadlessGameTest, TheSeedIsStoredOnlyInAFreshDataFolder) {
    // Without a seed nothing may be written, or the key would block the real seed applied next.
    HeadlessGame::ApplySeed(std::nullopt);
    EXPECT_FALSE(sw::Prefs::HasKey("Seed"));
    HeadlessGame::ApplySeed(5);
    EXPECT_EQ(Data::Seed(), "5");
    HeadlessGame::ApplySeed(9);
    EXPECT_EQ(Data::Seed(), "5") << "a stored seed is the player's and stays";
}

TEST(HeadlessGameFormat, TextAndJsonLines) {
    // Only the leading fields are given and hasResult keeps its default, so the expected lines
    // carry no stars, face or name. Coins are printed all the same.
    HeadlessGame::Attempt attempt{3, "Stage03", "trap", {FoodType::TOMATO, FoodType::POOP}};
    attempt.coins = 40;
    EXPECT_EQ(HeadlessGame::FormatAttempt(attempt, false),
              "level 3  course Stage03  trap  stack 2: TOMATO, POOP  coins 40");
    EXPECT_EQ(
        HeadlessGame::FormatAttempt(attempt, true),
        R"({"level":3,"course":"Stage03","outcome":"trap","stack":["TOMATO","POOP"],"coins":40})");
    // An empty stack reads "stack 0" without a colon in the text form, while the JSON form keeps
    // the key with an empty array.
    const HeadlessGame::Attempt empty{1, "Stage01", "fall", {}};
    EXPECT_EQ(HeadlessGame::FormatAttempt(empty, false),
              "level 1  course Stage01  fall  stack 0  coins 0");
    EXPECT_EQ(HeadlessGame::FormatAttempt(empty, true),
              R"({"level":1,"course":"Stage01","outcome":"fall","stack":[],"coins":0})");

    HeadlessGame::Attempt goal{2, "Stage02", "goal", {FoodType::EGG}};
    // With a result the line gains stars, face and name, placed between the stack and the coins in
    // both forms.
    goal.hasResult = true;
    goal.stars = 3;
    goal.face = "HOT";
    goal.name = "辣鸡蛋三明治";
    goal.coins = 130;
    EXPECT_EQ(HeadlessGame::FormatAttempt(goal, false),
              "level 2  course Stage02  goal  stack 1: EGG  stars 3  face HOT  name 辣鸡蛋三明治"
              "  coins 130");
    EXPECT_EQ(
        HeadlessGame::FormatAttempt(goal, true),
        R"({"level":2,"course":"Stage02","outcome":"goal","stack":["EGG"],"stars":3,"face":"HOT","name":"辣鸡蛋三明治","coins":130})");
}

}  // namespace
