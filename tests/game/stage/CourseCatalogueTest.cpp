// The whole course catalogue as the game loads it: every scene of the build list loads
// quietly, every bank names courses that exist, and every course leaves the runner a lane
// past every hazard at every moment. Generic over whatever the build list and the settings
// hold; the fairness check is sharded so ctest spreads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../flow/FlowTestWorld.h"
#include "StageTestWorld.h"
#include "app/course/CourseSurvey.h"
#include "data/DebugOptions.h"
#include "engine/core/Log.h"
#include "game/runner/FoodCreate.h"
#include "game/stage/BGChangerOnGate.h"
#include "game/stage/StageOrderSetting.h"
#include "support/LentStore.h"

namespace {

using stage_test::StageWorld;

std::vector<std::string> WarningsAndErrors(const sw::LogCapture& log) {
    std::vector<std::string> texts;
    for (const sw::LogRecord& r : log.Records())
        if (r.level != sw::LogLevel::Info) texts.push_back(r.text);
    return texts;
}

TEST(CourseCatalogueTest, EveryBankNamesOnlyCoursesThatExist) {
    const StageOrderSetting* orders = StageOrderSetting::Instance();
    ASSERT_NE(orders, nullptr);
    ASSERT_FALSE(orders->OrderList.empty());
    EXPECT_EQ(StageOrderSetting::UnknownCourses(*orders, "StageOrderSetting"),
              std::vector<std::string>{});
}

class CourseSceneLoadTest : public FlowTestWorld {};

// An engine on a preference store of its own, released after the engine.
struct QuietWorld {
    sw::test::LentStore store;
    sw::Engine engine;
};

// The boot loads "Loading", the bank's courses, the blank scene and "Main" as the game does.
TEST_F(CourseSceneLoadTest, TheBootLoadsWithoutAWarning) {
    sw::LogCapture log;
    ASSERT_TRUE(Boot());
    Step(30);
    EXPECT_EQ(WarningsAndErrors(log), std::vector<std::string>{});
}

// Every other scene of the build list: course scenes as the stage loader loads them, the
// face preview on its own as a developer opens it.
TEST(CourseSceneLoadOthersTest, EveryOtherSceneLoadsWithoutAWarning) {
    std::vector<std::string> scenes;
    std::string error;
    ASSERT_TRUE(sw::Content::ReadBuildList(scenes, error)) << error;
    std::vector<std::string> courses, others;
    for (const std::string& name : scenes) {
        if (name == "Loading" || name == "Main") continue;
        (StageSceneManager::IsStageSceneName(name) ? courses : others).push_back(name);
    }
    {
        QuietWorld quiet;
        ASSERT_TRUE(quiet.engine.scenes().LoadBuildList());
        sw::LogCapture log;
        course::CourseWorld world(quiet.engine);
        ASSERT_TRUE(world.Ready(error)) << error;
        for (const std::string& name : courses)
            EXPECT_NE(world.LoadStageScene(name, error), nullptr) << name << ": " << error;
        quiet.engine.StepFrames(10, course::kFrame);
        EXPECT_EQ(WarningsAndErrors(log), std::vector<std::string>{});
    }
    for (const std::string& name : others) {
        QuietWorld quiet;
        ASSERT_TRUE(quiet.engine.scenes().LoadBuildList());
        sw::LogCapture log;
        EXPECT_NE(quiet.engine.scenes().LoadScene(name), nullptr) << name;
        quiet.engine.StepFrames(30, course::kFrame);
        EXPECT_EQ(WarningsAndErrors(log), std::vector<std::string>{}) << name;
    }
}

// Random courses checked besides the named ones, and the number of shards.
constexpr int kRandomCourses = 6;
constexpr int kShards = 4;

class CourseFairnessTest : public StageWorld, public ::testing::WithParamInterface<int> {};

TEST_P(CourseFairnessTest, EveryHazardLeavesALane) {
    ASSERT_TRUE(engine.scenes().LoadBuildList());
    course::CourseWorld world(engine);
    std::string error;
    ASSERT_TRUE(world.Ready(error)) << error;
    const course::Reach reach = course::RunnerReach();
    ASSERT_GT(reach.radius, 0.0f);
    const std::vector<course::CourseName> catalogue = course::Catalogue(kRandomCourses);
    ASSERT_GT(catalogue.size(), static_cast<size_t>(kShards));
    for (size_t i = static_cast<size_t>(GetParam()); i < catalogue.size(); i += kShards) {
        const std::string label = catalogue[i].Label();
        StageData* stage = world.Show(catalogue[i], error);
        ASSERT_NE(stage, nullptr) << label << ": " << error;
        const course::Survey survey = course::SurveyCourse(engine, *stage, label, reach);
        ASSERT_GE(survey.path.centre.size(), 2u) << label;
        for (const std::string& text : course::BlockedHazards(survey, reach)) ADD_FAILURE() << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, CourseFairnessTest, ::testing::Range(0, kShards));

// Passing a gate of any course, hand-made or built from blocks, swaps that course's own
// background (with the developer option on), and the pair's reset puts it back.
class CourseGateTest : public StageWorld {};

TEST_F(CourseGateTest, EveryGatePairSwapsItsOwnCoursesBackground) {
    struct GateOption {
        bool keep = DebugOptions::Current().PassGateAndBGChange;
        GateOption() { DebugOptions::Current().PassGateAndBGChange = true; }
        ~GateOption() { DebugOptions::Current().PassGateAndBGChange = keep; }
    } option;
    ASSERT_TRUE(engine.scenes().LoadBuildList());
    course::CourseWorld world(engine);
    std::string error;
    ASSERT_TRUE(world.Ready(error)) << error;
    int pairs = 0;
    for (const course::CourseName& name : course::Catalogue(kRandomCourses)) {
        const std::string label = name.Label();
        StageData* stage = world.Show(name, error);
        ASSERT_NE(stage, nullptr) << label << ": " << error;
        const BGChangerOnGate* background =
            stage->BackgroundRoot
                ? stage->BackgroundRoot->gameObject()->GetComponent<BGChangerOnGate>()
                : nullptr;
        std::vector<FoodCreate*> gates =
            stage->TrapRoot->gameObject()->GetComponentsInChildren<FoodCreate>(true);
        if (gates.empty()) continue;
        ASSERT_NE(background, nullptr) << label << " has gates but no washable background";
        const auto shown = [](const sw::Ref<sw::GameObject>& bg) {
            return bg.Get() && bg->activeSelf();
        };
        for (FoodCreate* pair : gates) {
            const std::string what = label + " " + pair->gameObject()->name();
            ++pairs;
            for (const bool good : {true, false}) {
                pair->Initialize();
                good ? pair->CreateFoodGood() : pair->CreateFoodBad();
                engine.StepFrames(45, course::kFrame);
                EXPECT_TRUE(shown(good ? background->_goodGateBG : background->_badGateBG))
                    << what << (good ? ": the good gate" : ": the bad gate")
                    << " left the background as it was";
                EXPECT_FALSE(shown(background->_baseBG)) << what;
                pair->Initialize();
                EXPECT_TRUE(shown(background->_baseBG)) << what << ": the reset kept the swap";
                EXPECT_FALSE(shown(background->_goodGateBG) || shown(background->_badGateBG))
                    << what;
            }
        }
    }
    EXPECT_GT(pairs, 0) << "no course of the catalogue has a gate pair";
}

// A small course with hazards that close every lane, and one that leaves half the course.
class CourseFairnessFixtureTest : public stage_test::SyntheticStageWorld {
protected:
    static std::string Trap(const std::string& name, const std::string& tag, float x, float z,
                            float width, const std::string& extra = "") {
        return R"({"name":")" + name + R"(","position":[)" + std::to_string(x) + ",0," +
               std::to_string(z) + R"(],"children":[{"name":"Part","tag":")" + tag +
               R"(","components":[{"type":"BoxCollider","isTrigger":true,"center":[0,0.5,0],)"
               R"("size":[)" +
               std::to_string(width) + R"(,1,0.3]}]}])" + extra + "}";
    }

    // A full-width pole wall at `wallZ` and, at `triggerZ`, a trigger that switches it off.
    static std::string Switched(const std::string& name, float wallZ, float triggerZ) {
        return Trap(name, "Wall", 0, wallZ, 10.5f,
                    R"(,"components":[{"type":"HitPole","Collider":"TrapRoot/)" + name +
                        R"(/Part"}])") +
               R"(,{"name":")" + name + R"(Trigger","position":[0,0,)" + std::to_string(triggerZ) +
               R"(],"components":[{"type":"BoxCollider","isTrigger":true,"size":[10,2,1]},)"
               R"({"type":"TriggerObject","Target":"TrapRoot/)" +
               name + R"(","Message":"DisableCollider"}]})";
    }
};

TEST_F(CourseFairnessFixtureTest, HazardsThatCloseEveryWayAreNamedWithWhereTheyClose) {
    assets.Write("scenes/Main.json",
                 R"({"objects":[{"name":"Game","components":[{"type":"GameManager",)"
                 R"("FoodPrefabList":["F/Tomato"]}]}]})");
    auto slider = [](float width) {
        return R"(,"components":[{"type":"SinMove","Width":)" + std::to_string(width) +
               R"(,"Second":1,"StartSecond":0,"Contents":"TrapRoot/)";
    };
    const std::string traps =
        Trap("Wide", "Trap", 0, 10, 10.5f) + "," + Trap("Half", "Trap", 2.5f, 30, 5) + "," +
        // Nine units wide: wherever it slides, at its middle it closes the whole course.
        Trap("Slider", "Trap", 0, 50, 9, slider(6) + R"(Slider/Part"}])") + "," +
        Trap("RockLeft", "Wall", -2.5f, 70, 5) + "," + Trap("PoleRight", "Wall", 2.5f, 70.5f, 5) +
        "," +
        // Two units wide over the whole course: the runner dodges it by swiping aside.
        Trap("Dodge", "Trap", 0, 95, 2, slider(8) + R"(Dodge/Part"}])") + "," +
        // Walls across the course that a trigger switches off: in time when it stands
        // ahead, too late when it stands behind.
        Switched("Opened", 110, 104) + "," + Switched("TooLate", 130, 131);
    assets.Write("prefabs/B/Long.json",
                 stage_test::BlockJson("Long", {0, 0, 140}, 0.0f, "", traps));
    assets.Write("scenes/Stage07.json",
                 stage_test::StageSceneJson(7, false, R"({"template":"B/Long","name":"Only"})"));
    course::CourseWorld world(engine);
    std::string error;
    ASSERT_TRUE(world.Ready(error)) << error;
    StageData* stage = world.Show({"Stage07", course::CourseName::Kind::Scene, 0, {}}, error);
    ASSERT_NE(stage, nullptr) << error;
    const course::Reach reach{0.5f, 0.5f};
    const course::Survey survey = course::SurveyCourse(engine, *stage, "Stage07", reach);
    ASSERT_EQ(survey.hazards.size(), 8u);
    EXPECT_EQ(survey.hazards[6].kind, "pole");
    EXPECT_NE(survey.hazards[6].trigger, nullptr);
    EXPECT_EQ(survey.hazards[2].kind, "swinging blade");
    EXPECT_FLOAT_EQ(survey.hazards[2].period, 2.0f);
    EXPECT_EQ(survey.hazards[3].kind, "wall");

    const std::vector<std::string> blocked = course::BlockedHazards(survey, reach);
    ASSERT_EQ(blocked.size(), 5u) << ::testing::PrintToString(blocked);
    EXPECT_EQ(blocked[0].rfind("Stage07: no way past the fixed blade "
                               "\"GridRoot/Only/TrapRoot/Wide/Part\" 10.0 units along the path "
                               "for a runner arriving at 0.00 s of the cycle: the last open lane "
                               "(side ",
                               0),
              0u)
        << blocked[0];
    EXPECT_NE(blocked[1].find("swinging blade \"GridRoot/Only/TrapRoot/Slider/Part\""),
              std::string::npos)
        << blocked[1];
    EXPECT_NE(blocked[2].find("RockLeft/Part\""), std::string::npos) << blocked[2];
    EXPECT_NE(blocked[2].find(", by the wall \"GridRoot/Only/TrapRoot/PoleRight/Part\""),
              std::string::npos)
        << blocked[2];
    EXPECT_NE(blocked[3].find("PoleRight/Part\""), std::string::npos) << blocked[3];
    EXPECT_NE(blocked[4].find("pole \"GridRoot/Only/TrapRoot/TooLate/Part\""), std::string::npos)
        << blocked[4];
}

}  // namespace
