/*
 * Checks analytics events by reading back the log file, where each event is one JSON object with a
 * name and parameters. Level events also use the play counters in the stored play data: a start
 * reports the count so far, and an end raises it first and reports the new value. Some tests call
 * SendEvent directly, others the game-side calls that fill in the current level and stage order
 * bank. The log file setting is shared by the whole process, so the fixture resets it after each
 * test. The last test checks how the counters are stored over many levels.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "../data/DataTestEnvironment.h"
#include "data/Config.h"
#include "data/ConfigData.h"
#include "data/Data.h"
#include "data/PlayData.h"
#include "data/StaticValues.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "services/SendEvent.h"
#include "services/SendFirebaseEvent.h"

namespace {

// Each test gets its own analytics log file and turns the log off again afterwards.
class SendEventTest : public DataTestEnvironment {
protected:
    SendEventTest() {
        // The process id separates test programs running at the same time, and the static counter
        // separates tests within one program. Removing the file clears anything left by an earlier
        // process with the same id.
        file_ =
            std::filesystem::temp_directory_path() / ("sw-analytics-" + std::to_string(::getpid()) +
                                                      "-" + std::to_string(counter_++) + ".jsonl");
        std::filesystem::remove(file_);
    }
    ~SendEventTest() override {
        // The log is turned off before its file is removed, because the setting would otherwise
        // outlive this fixture and later events would go to the removed path.
        SendEvent::SetLogFile({});
        std::filesystem::remove(file_);
    }

    // A failed ASSERT returns only from this helper; the calling test carries on.
    void StartLog() { ASSERT_TRUE(SendEvent::SetLogFile(file_)); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        // Opened afresh on each call, so it sees whatever has been written by then. A file that
        // does not exist gives an empty list.
        std::ifstream in(file_);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The lines written since the last call.
    std::vector<std::string> TakeLines() {
        std::vector<std::string> all = Lines();
        // seen_ is the number of lines already handed out: after five lines were taken and two
        // more written, this returns the sixth and seventh. It relies on the file only growing
        // during a test.
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }
    // The stored play counters as {level, play count}.
    static std::vector<std::pair<int, int>> Details() {
        std::vector<std::pair<int, int>> out;
        for (const PlayDataDetail& d : StaticValues::PlayData().details)
            out.emplace_back(d.Level, d.PlayCount);
        return out;
    }

    std::filesystem::path file_;
    size_t seen_ = 0;
    static inline int counter_ = 0;
};

TEST_F(SendEventTest, TheLogIsOffByDefault) {
    EXPECT_TRUE(SendEvent::LogFile().empty());
    SendEvent::SendDadPlayReward("roulette_coin");
    EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(SendEventTest, LevelEventsCarryThePerLevelPlayCounter) {
    StartLog();
    // The first start creates the counter at 0 and reports 0, and the end raises it to 1 and
    // reports 1. The second round reports 1 and then 2, whether or not the level was cleared, and
    // level 4 counts on its own. An empty table id leaves level_table_id out of the event.
    SendEvent::SendLevelStart(3, "34");
    EXPECT_EQ(Details(), (std::vector<std::pair<int, int>>{{3, 0}}));
    SendEvent::SendLevelEnd(3, true, "34");
    EXPECT_EQ(Details(), (std::vector<std::pair<int, int>>{{3, 1}}));
    SendEvent::SendLevelStart(3, "34");
    SendEvent::SendLevelEnd(3, false, "");
    SendEvent::SendLevelStart(4, "");
    EXPECT_EQ(Details(), (std::vector<std::pair<int, int>>{{3, 2}, {4, 0}}));

    EXPECT_EQ(
        TakeLines(),
        (std::vector<std::string>{
            R"({"name":"level_start","parameters":{"level_name":"3","level_number":3,"play_count":0,"level_table_id":"34"}})",
            R"({"name":"level_end","parameters":{"level_name":"3","level_number":3,"play_count":1,"is_clear":true,"level_table_id":"34"}})",
            R"({"name":"level_start","parameters":{"level_name":"3","level_number":3,"play_count":1,"level_table_id":"34"}})",
            R"({"name":"level_end","parameters":{"level_name":"3","level_number":3,"play_count":2,"is_clear":false}})",
            R"({"name":"level_start","parameters":{"level_name":"4","level_number":4,"play_count":0}})",
        }));
}

TEST_F(SendEventTest, EveryOtherEventHasItsOwnTable) {
    StartLog();
    SendEvent::SendDadPlayInterstitial("game_win");
    SendEvent::SendDadPlayReward("roulette_coin");
    SendEvent::SendEarnVirtualCurrency("level_end", 150);
    SendEvent::SendSpendVirtualCurrency("skin_open", 500);
    SendEvent::SendUnlockAchievement("skin_open");
    // An event without parameters still gets an empty parameters object.
    SendEvent::Send(SendEvent::EventName::level_end, {});
    EXPECT_EQ(
        TakeLines(),
        (std::vector<std::string>{
            R"({"name":"dad_play_interstitial","parameters":{"ad_type":"game_win"}})",
            R"({"name":"dad_play_reward","parameters":{"ad_type":"roulette_coin"}})",
            R"({"name":"earn_virtual_currency","parameters":{"earn_type":"level_end","value":150}})",
            R"({"name":"spend_virtual_currency","parameters":{"spend_type":"skin_open","value":500}})",
            R"({"name":"unlock_achievement","parameters":{"achievement_id":"skin_open"}})",
            R"({"name":"level_end","parameters":{}})",
        }));
}

TEST_F(SendEventTest, GameCallsReportTheCurrentLevelAndStageOrderBank) {
    StartLog();
    Data::SetCurrentLevel(7);
    SendFirebaseEvent::SendLevelStart();  // before the config store: the declared bank 34
    StartConfig();
    // The bank is read when an event is sent: the start above was logged with 34, and the end
    // below carries 5.
    ConfigData::SetLocalValue(Config::StageOrderBank, 5);
    SendFirebaseEvent::SendFailureType(
        SendFirebaseEvent::FailureTypeText(SendFirebaseEvent::FailureType::Fall));
    SendFirebaseEvent::SendLevelEnd(false);
    SendFirebaseEvent::SendDadPlayReward("roulette_coin");
    SendFirebaseEvent::SendEarnVirtualCurrency("skin_shop_ad", 100);
    SendFirebaseEvent::SendSpendVirtualCurrency("skin_open", 300);
    SendFirebaseEvent::SendDadPlayInterstitial("x");
    SendFirebaseEvent::SendUnlockAchievement("skin_open");
    EXPECT_EQ(
        TakeLines(),
        (std::vector<std::string>{
            R"({"name":"level_start","parameters":{"level_name":"7","level_number":7,"play_count":0,"level_table_id":"34"}})",
            R"({"name":"","parameters":{"failure_type":"fall","level_number":7}})",
            R"({"name":"level_end","parameters":{"level_name":"7","level_number":7,"play_count":1,"is_clear":false,"level_table_id":"5"}})",
            R"({"name":"dad_play_reward","parameters":{"ad_type":"roulette_coin"}})",
            R"({"name":"earn_virtual_currency","parameters":{"earn_type":"skin_shop_ad","value":100}})",
            R"({"name":"spend_virtual_currency","parameters":{"spend_type":"skin_open","value":300}})",
            R"({"name":"dad_play_interstitial","parameters":{"ad_type":"x"}})",
            R"({"name":"unlock_achievement","parameters":{"achievement_id":"skin_open"}})",
        }));
    EXPECT_STREQ(SendFirebaseEvent::FailureTypeText(SendFirebaseEvent::FailureType::Trap), "trap");
    EXPECT_STREQ(SendFirebaseEvent::FailureTypeText(SendFirebaseEvent::FailureType::ZeroStar),
                 "zero_star");
}

TEST_F(SendEventTest, UnlockingASkinReportsTheAchievementOnceTheServicesRootIsUp) {
    StartLog();
    // The reporter is a static hook that an earlier test may have set. Clearing it shows that
    // creating the services root installs it.
    Data::SkinData::UnlockAchievementReporter = nullptr;
    ASSERT_NE(sw::Instantiate("ThirdPartyManager"), nullptr);
    Data::SkinData skins = Data::Skin();
    skins.UnlockSkin("BREAD_02");
    EXPECT_EQ(TakeLines(),
              std::vector<std::string>{
                  R"({"name":"unlock_achievement","parameters":{"achievement_id":"skin_open"}})"});
}

TEST_F(SendEventTest, AnEndWithoutAStartCountsFromZeroAndWarns) {
    StartLog();
    sw::LogCapture cap;
    // The missing counter is created at 0 and raised to 1 by this end. The warning does not stop
    // the event, so one line is still written.
    SendEvent::SendLevelEnd(5, true, "");
    EXPECT_EQ(Details(), (std::vector<std::pair<int, int>>{{5, 1}}));
    EXPECT_TRUE(
        cap.Contains(sw::LogLevel::Warning,
                     "SendLevelEnd: level 5 has no play counter; its start was not reported"));
    EXPECT_EQ(TakeLines().size(), 1u);
}

TEST_F(SendEventTest, TheLogAppendsOneValidObjectPerLine) {
    { std::ofstream(file_) << "{\"earlier\":true}\n"; }
    StartLog();
    // The line break and the quotes must be escaped in the file; a raw break would split this
    // event over two lines and upset the count below.
    SendEvent::SendDadPlayReward("line\nbreak \"quoted\" 金币");
    // The byte 0xff is never valid in UTF-8, and nlohmann's dump throws on it by default. The
    // event must still come out as a line that parses.
    SendEvent::SendEarnVirtualCurrency(std::string("bad\xff utf8"), -3);
    // Turning it on again neither truncates nor repeats anything.
    StartLog();
    SendEvent::SendUnlockAchievement("skin_open");

    const std::vector<std::string> lines = Lines();
    // One line that was already there plus three events.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "{\"earlier\":true}");
    for (const std::string& line : lines) {
        // Parsing with exceptions off returns a discarded value for bad text, so the assertion can
        // print the offending line.
        const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << line;
        EXPECT_TRUE(parsed.is_object()) << line;
    }
    const nlohmann::json reward = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(reward["parameters"]["ad_type"], "line\nbreak \"quoted\" 金币");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["parameters"]["value"], -3);
}

TEST_F(SendEventTest, ALogThatCannotBeWrittenSaysSoOnce) {
    // On Linux this device can be opened, but every write to it fails as if the disk were full.
    // SetLogFile therefore succeeds and the error comes only with the first event.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    ASSERT_TRUE(SendEvent::SetLogFile("/dev/full"));
    sw::LogCapture cap;
    SendEvent::SendDadPlayReward("roulette_coin");
    SendEvent::SendEarnVirtualCurrency("level_clear", 100);
    // Two events fail to be written, but only the first is reported.
    EXPECT_EQ(cap.Count(sw::LogLevel::Error), 1u);
    EXPECT_TRUE(
        cap.ContainsSubstring(sw::LogLevel::Error, "Analytics log: cannot write to /dev/full"));

    // A new log file starts afresh, and says so again when it too cannot be written.
    ASSERT_TRUE(SendEvent::SetLogFile("/dev/full"));
    SendEvent::SendDadPlayReward("roulette_coin");
    EXPECT_EQ(cap.Count(sw::LogLevel::Error), 2u);
}

TEST_F(SendEventTest, AFileThatCannotBeOpenedLeavesTheLogOff) {
    sw::LogCapture cap;
    // Opening a file for appending can create the file but not its missing folder, so this path
    // cannot be opened.
    const std::filesystem::path bad = file_.parent_path() / "no-such-folder-sw" / "events.jsonl";
    EXPECT_FALSE(SendEvent::SetLogFile(bad));
    EXPECT_TRUE(SendEvent::LogFile().empty());
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Error,
                             "Analytics log: cannot open " + bad.string() + " for appending"));
    SendEvent::SendDadPlayReward("roulette_coin");
    EXPECT_FALSE(std::filesystem::exists(bad));
}

}  // namespace

namespace {

// Uses the same fixture and helpers under a suite name of its own.
class PlayRecordTest : public SendEventTest {};

// However many levels were played, a level's end rewrites a small record; a whole record an
// earlier version stored still counts, and a count at the 32-bit limit stays there.
TEST_F(PlayRecordTest, ALevelsEndStoresASmallRecordWhateverTheHistory) {
    // Puts a single whole record into the store before any level event: level 3 has four plays,
    // and level 7 stands at the largest 32-bit value.
    store().SetString(
        "HCG.PlayData",
        R"({"details":[{"Level":3,"PlayCount":4},{"Level":7,"PlayCount":2147483647}]})");
    StartLog();
    SendEvent::SendLevelStart(3, "");
    for (int level = 1; level <= 1000; ++level) {
        SendEvent::SendLevelStart(level, "");
        SendEvent::SendLevelEnd(level, true, "");
    }
    const std::vector<std::string> lines = TakeLines();
    // The first start reports 4, which shows that the stored record was read.
    EXPECT_NE(lines[0].find(R"("play_count":4)"), std::string::npos) << lines[0];
    size_t longest = 0;
    // Checks the original key and ten numbered ones. One entry such as {"Level":3,"PlayCount":4}
    // takes 25 characters, so a thousand of them under one key would pass 25000, far over the
    // limit of 4000.
    std::vector<std::string> keys{"HCG.PlayData"};
    for (int block = 0; block < 10; ++block)
        keys.push_back("HCG.PlayData." + std::to_string(block));
    for (const std::string& key : keys) longest = std::max(longest, store().GetString(key).size());
    EXPECT_LT(longest, 4000u);
    Restart();
    std::map<int, int> counts;
    for (const PlayDataDetail& d : StaticValues::PlayData().details) counts[d.Level] = d.PlayCount;
    // Levels 3 and 7 lie within 1 to 1000, so the old record adds no further entries.
    EXPECT_EQ(counts.size(), 1000u);
    // Four stored plays plus one end in the loop; the extra start before the loop does not count.
    // Level 7 also had one more end, but adding to its count would overflow, so it stays at the
    // limit.
    EXPECT_EQ(counts[3], 5);
    EXPECT_EQ(counts[7], INT_MAX);
    EXPECT_EQ(counts[1000], 1);
}

}  // namespace
