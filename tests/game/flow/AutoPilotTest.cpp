// The autopilot as a first-time player: its skill asset, and how it learns a course.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FlowTestWorld.h"
#include "app/headless/AutoPilotSkill.h"
#include "app/headless/HeadlessGame.h"
#include "engine/content/Content.h"
#include "engine/platform/Prefs.h"
#include "game/stage/StageOrderSetting.h"

namespace {

std::vector<float> Figures(const AutoPilotSkill& s) {
    return {s.ReactionTime.Value, s.ViewDistance.Value, s.FingerSpeed.Value, s.AimError.Value,
            s.AimHold.Value,      s.TimingError.Value,  s.Familiarity.Value};
}

class AutoPilotTest : public FlowTestWorld {
protected:
    void TearDown() override { StageOrderSetting::PlayOnly(std::nullopt); }

    nlohmann::json ShippedSkill() const {
        return nlohmann::json::parse(
            std::ifstream(sw::Content::AssetRoot() / "settings" / "AutoPilotSkill.json"));
    }

    // A named block course of the test's own: two spinning-blade blocks between straights.
    void AddBladeCourse() {
        const auto path = sw::Content::AssetRoot() / "settings" / "StageBlockSetting.json";
        nlohmann::json blocks = nlohmann::json::parse(std::ifstream(path));
        blocks["SettingList"].push_back(
            {{"ID", "Blades"},
             {"BackGround", "Sea"},
             {"FoodList", std::vector<std::string>(8, "TOMATO")},
             {"BlockList",
              {"Stage/Block/Straight_A", "Stage/Block/Spin_A", "Stage/Block/Straight_A",
               "Stage/Block/Spin_A", "Stage/Block/Straight_A"}}});
        WriteAsset("settings/StageBlockSetting.json", blocks.dump());
    }

    // One game of the course on a fresh data folder; its attempts.
    std::vector<HeadlessGame::Attempt> PlayCourse(const std::string& course, std::string& out) {
        sw::Prefs::DeleteAll();
        AppData::ResetInstance();
        StageOrderSetting::PlayOnly(course);
        HeadlessGame::ApplySeed(7);
        std::ostringstream lines;
        HeadlessGame game({.levels = 1, .maxFailuresInARow = 10, .shopEveryLevels = 0}, lines);
        EXPECT_EQ(game.Play(), HeadlessGame::Result::Finished) << lines.str();
        out = lines.str();
        return game.Attempts();
    }
};

TEST_F(AutoPilotTest, TheBuiltInSkillIsTheShippedAsset) {
    EXPECT_EQ(Figures(AutoPilotSkill::Instance()), Figures(AutoPilotSkill{}));
    EXPECT_FALSE(AutoPilotSkill::Instance().ReactionTime.Why.empty());
}

TEST_F(AutoPilotTest, AnEditedAssetIsReadAndABadOneGivesAnErrorAndTheBuiltInSkill) {
    nlohmann::json edited = ShippedSkill();
    edited["ReactionTime"]["Value"] = 0.8;
    WriteAsset("settings/AutoPilotSkill.json", edited.dump());
    EXPECT_FLOAT_EQ(AutoPilotSkill::Instance().ReactionTime.Value, 0.8f);

    nlohmann::json negative = ShippedSkill();
    negative["AimError"]["Value"] = -0.5;
    nlohmann::json unknown = ShippedSkill();
    unknown["Patience"] = {{"Value", 1.0}, {"Why", "?"}};
    nlohmann::json bare = ShippedSkill();
    bare["FingerSpeed"] = 0.7;
    for (const std::string& text :
         {std::string("{\"ReactionTime\": "), negative.dump(), unknown.dump(), bare.dump()}) {
        SCOPED_TRACE(text);
        WriteAsset("settings/AutoPilotSkill.json", text);
        const int errors = sw::Content::ErrorsReported();
        EXPECT_EQ(Figures(AutoPilotSkill::Instance()), Figures(AutoPilotSkill{}));
        EXPECT_EQ(sw::Content::ErrorsReported(), errors + 1);
        EXPECT_NE(sw::Content::LastError().find("AutoPilotSkill"), std::string::npos);
    }
    // A headless game stops on it as on any other bad content.
    WriteAsset("settings/AutoPilotSkill.json", negative.dump());
    std::ostringstream lines;
    HeadlessGame game({.levels = 1}, lines);
    EXPECT_EQ(game.Play(), HeadlessGame::Result::ContentError);
}

// Blind and slow to learn the pace, but steering exactly: only the memory of where it failed
// gets it further, one blade at a time; the next session starts without that memory.
TEST_F(AutoPilotTest, EachFailureIsRememberedSoTheRetryGetsFurther) {
    AddBladeCourse();
    nlohmann::json blind = ShippedSkill();
    blind["ViewDistance"]["Value"] = 0.0;
    blind["AimError"]["Value"] = 0.0;
    blind["TimingError"]["Value"] = 0.0;
    blind["Familiarity"]["Value"] = 1.0;
    WriteAsset("settings/AutoPilotSkill.json", blind.dump());

    std::string first, second;
    const std::vector<HeadlessGame::Attempt> attempts = PlayCourse("Blades", first);
    ASSERT_GE(attempts.size(), 3u) << first;
    EXPECT_EQ(attempts.back().outcome, "goal") << first;
    for (size_t i = 0; i + 1 < attempts.size(); ++i) {
        EXPECT_EQ(attempts[i].outcome, "trap") << first;
        EXPECT_GT(attempts[i + 1].stack.size(), attempts[i].stack.size()) << first;
    }
    PlayCourse("Blades", second);
    EXPECT_EQ(first, second);
}

// Familiarity 0: one failure teaches the course's pace, so the blind player plays the rest of
// it with full sight and precision.
TEST_F(AutoPilotTest, WithFullFamiliarityOneFailureIsEnough) {
    AddBladeCourse();
    nlohmann::json blind = ShippedSkill();
    blind["ViewDistance"]["Value"] = 0.0;
    blind["Familiarity"]["Value"] = 0.0;
    WriteAsset("settings/AutoPilotSkill.json", blind.dump());

    std::string out;
    const std::vector<HeadlessGame::Attempt> attempts = PlayCourse("Blades", out);
    ASSERT_EQ(attempts.size(), 2u) << out;
    EXPECT_EQ(attempts[0].outcome, "trap");
    EXPECT_EQ(attempts[1].outcome, "goal");
}

}  // namespace
