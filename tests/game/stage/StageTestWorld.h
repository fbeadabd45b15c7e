/*
 * Builds block templates, stage scenes and settings as JSON text, writes them to a test asset
 * folder and offers fixtures that step an engine over them. Food points are nested in blocks, and
 * scenes and settings refer to blocks by template name. SyntheticStageWorld fills its folder in
 * the constructor, so a test body finds the assets ready, creates a manager and steps frames until
 * loading is done. The strings refer to each other by name or path, so a rename must be made in
 * all of them.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/Data.h"
#include "data/DebugOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "game/stage/StageData.h"
#include "game/stage/StageSceneManager.h"
#include "support/AssetFolder.h"
#include "support/LentStore.h"
#include "support/Restore.h"

namespace stage_test {

constexpr float kDt = 1.0f / 60.0f;

// A block template: straight waypoints from the origin to `exit` with edges 5 units either
// side, an exit anchor, and empty food and trap roots unless given.
inline std::string BlockJson(const std::string& name, glm::vec3 exit, float exitYaw = 0.0f,
                             const std::string& foodChildren = "",
                             const std::string& trapChildren = "",
                             const std::string& extraComponents = "",
                             const std::string& extraChildren = "") {
    auto p = [](glm::vec3 v) {
        return "[" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) +
               "]";
    };
    const glm::vec3 mid = exit * 0.5f;
    // The edges lie 5 units to either side of the heading, which turns by exitYaw.
    auto side = [](float yawDegrees) {
        const float a = glm::radians(yawDegrees);
        return glm::vec3(5.0f * std::cos(a), 0.0f, -5.0f * std::sin(a));
    };
    // R has its exit at (10,0,10) with yaw 90, so s2 is (0,0,-5): the right edge ends at (10,0,5)
    // and the left at (10,0,15). The middle pair uses half the turn, 45 degrees.
    const glm::vec3 s0 = side(0.0f), s1 = side(exitYaw * 0.5f), s2 = side(exitYaw);
    // Next, FoodRoot and TrapRoot in the component must match the children named further down.
    // foodChildren and trapChildren fill lists of their own and start without a comma;
    // extraComponents and extraChildren follow an existing entry and must bring a leading one.
    return R"({"name":")" + name + R"(","components":[{"type":"StageGrid","WayPoints":[)" +
           p({0, 0, 0}) + "," + p(mid) + "," + p(exit) + R"(],"WayPointsL":[)" + p(-s0) + "," +
           p(mid - s1) + "," + p(exit - s2) + R"(],"WayPointsR":[)" + p(s0) + "," + p(mid + s1) +
           "," + p(exit + s2) +
           R"(],"NextTransform":"Next","FoodRoot":"FoodRoot","TrapRoot":"TrapRoot"})" +
           extraComponents + R"(],"children":[{"name":"Next","position":)" + p(exit) +
           R"(,"rotation":[0,)" + std::to_string(exitYaw) +
           R"(,0]},{"name":"FoodRoot","children":[)" + foodChildren +
           R"(]},{"name":"TrapRoot","children":[)" + trapChildren + "]}" + extraChildren + "]}";
}

inline std::string FoodPointJson(const std::string& name, int index, glm::vec3 pos) {
    return R"({"name":")" + name + R"(","position":[)" + std::to_string(pos.x) + "," +
           std::to_string(pos.y) + "," + std::to_string(pos.z) +
           R"(],"components":[{"type":"FoodPoint","Index":)" + std::to_string(index) + "}]}";
}

// A stage root scene. `gridChildren` are the blocks of a hand-made course.
inline std::string StageSceneJson(int stageId, bool blockBuild, const std::string& gridChildren,
                                  const std::string& goal = "null") {
    // goal goes in as raw JSON: either null or a path with its quotes included. The root paths
    // start at the object Stage and must match the children named at the end.
    return R"({"objects":[{"name":"Stage","components":[{"type":"StageData","StageID":)" +
           std::to_string(stageId) + R"(,"IsBlockBuild":)" + (blockBuild ? "true" : "false") +
           R"(,"GridRoot":"Stage/GridRoot","FoodRoot":"Stage/FoodRoot","TrapRoot":"Stage/TrapRoot",)"
           R"("BackgroundRoot":"Stage/Background","GoalGrid":)" +
           goal + R"(}],"children":[{"name":"GridRoot","children":[)" + gridChildren +
           R"(]},{"name":"FoodRoot"},{"name":"TrapRoot"},{"name":"Background"}]}]})";
}

// Templates, scenes and settings of a small synthetic game: blocks B/..., food F/..., course
// scenes Stage05 and Stage02, the blank scene, the course ids "Course" and "Empty".
inline void WriteSyntheticStageAssets(const sw::test::AssetFolder& assets) {
    assets.Write("prefabs/B/Dummy.json", BlockJson("Dummy", {0, 0, 20}));
    // Indices 0 and 1 fit the two-entry food list of Course, while 9 is past its end. The gate's
    // Good and Bad paths start from the block's root, not from the gate.
    assets.Write(
        "prefabs/B/S1.json",
        BlockJson("S1", {0, 0, 10}, 0.0f,
                  FoodPointJson("P0", 0, {-2, 0, 3}) + "," + FoodPointJson("P1", 1, {2, 0, 6}) +
                      "," + FoodPointJson("P9", 9, {0, 0, 8}),
                  R"({"name":"Gate","components":[{"type":"FoodCreate",)"
                  R"("GoodFoodRoot":"TrapRoot/Gate/Good","BadFoodRoot":"TrapRoot/Gate/Bad"}],)"
                  R"("children":[{"name":"Good","children":[{"template":"F/Tomato"}]},)"
                  R"({"name":"Bad","children":[{"template":"F/Cheese"}]}]})"));
    assets.Write("prefabs/B/S2.json", BlockJson("S2", {0, 0, 15}));
    assets.Write("prefabs/B/Down.json", BlockJson("Down", {0, -4, 10}));
    assets.Write("prefabs/B/L.json", BlockJson("L", {-10, 0, 10}, -90.0f));
    assets.Write("prefabs/B/R.json", BlockJson("R", {10, 0, 10}, 90.0f));
    // Both extra strings open with a comma. The mouth lies 2 units past the exit and 2 below it.
    assets.Write("prefabs/B/Goal.json",
                 BlockJson("Goal", {0, 0, 10}, 0.0f, FoodPointJson("GoalPoint", 0, {0, 0, 2}), "",
                           R"(,{"type":"GoalGrid","MouthRoot":"Mouth","ResultFace":"Mouth"})",
                           R"(,{"name":"Mouth","position":[0,-2,12]})"));
    for (const char* kind : {"Tomato", "Lettuce", "Cheese"}) {
        std::string type = kind;
        // Tomato becomes TOMATO for the Type value only. The cast is needed because std::toupper
        // is undefined for negative char values.
        for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        assets.Write(std::string("prefabs/F/") + kind + ".json",
                     std::string(R"({"name":")") + kind +
                         R"(","components":[{"type":"Food","Type":")" + type + R"("}]})");
    }

    // Course is listed twice, with four blocks and then with one, so the block names of a built
    // course show which entry was used. Empty has neither food nor blocks.
    assets.Write("settings/StageBlockSetting.json",
                 R"({"SettingList":[
                       {"ID":"Course","BackGround":"Lava","FoodList":["TOMATO","LETTUCE"],
                        "BlockList":["B/S1","B/L","B/S2","B/Down"]},
                       {"ID":"Empty","FoodList":[],"BlockList":[]},
                       {"ID":"Course","FoodList":[],"BlockList":["B/S2"]}],
                     "GoalGrid":"B/Goal","DummyGrid":"B/Dummy"})");
    assets.Write("settings/StageRandomSetting.json",
                 R"({"StraightBlockList":["B/S1","B/S2","B/Down"],"LeftBlockList":["B/L"],
                     "RightBlockList":["B/R"],"FoodList":["CHEESE"],"MaxBlockNum":8})");
    // The order mixes scene names with a block setting ID: Stage05 and Stage02 have scene files,
    // Course only its setting entries.
    assets.Write("settings/StageOrderSetting.json",
                 R"({"OrderList":[{"Comment":"test","Order":["Stage05","Course","Stage02"]}]})");

    // Positions add up the block lengths: S1 is 10 long, so Second starts at z = 10, and S2 adds
    // 15, so Goal starts at z = 25. Second is inactive but keeps its gap.
    assets.Write(
        "scenes/Stage05.json",
        StageSceneJson(5, false,
                       R"({"template":"B/S1","name":"First"},)"
                       R"({"template":"B/S2","name":"Second","position":[0,0,10],"active":false},)"
                       R"({"template":"B/Goal","name":"Goal","position":[0,0,25]})",
                       R"("Stage/GridRoot/Goal")"));
    assets.Write("scenes/Stage02.json",
                 StageSceneJson(2, false, R"({"template":"B/S2","name":"Only"})"));
    assets.Write("scenes/Stage_Blank.json", StageSceneJson(0, true, ""));
}

// One engine with an in-memory preference store (level and seed) for stage tests.
class StageWorld : public ::testing::Test {
protected:
    void Step(int frames = 1) { engine.StepFrames(frames, kDt); }

    StageSceneManager* CreateManager() {
        return sw::GameObject::Create("StageSceneManager")->AddComponent<StageSceneManager>();
    }

    // Steps frames until the loader reports done; false if it never does.
    bool WaitDone(const StageSceneManager& manager, int maxFrames = 600) {
        // IsDone is tested before each step, so a finished manager costs no frame. The default
        // limit is 10 seconds of game time, and the final query still counts a load that ends on
        // the last step.
        for (int i = 0; i < maxFrames && !manager.IsDone(); ++i) Step();
        return manager.IsDone();
    }

    // Names of the direct children of the course's block root, in order.
    static std::vector<std::string> BlockNames(const StageData& stage) {
        std::vector<std::string> names;
        const sw::Transform* grid = stage.GridRoot.Get();
        for (int i = 0; grid && i < grid->childCount(); ++i)
            names.push_back(grid->GetChild(i)->gameObject()->name());
        return names;
    }

    // The declaration order matters: store refers into lent_, which has to exist first, and engine
    // comes last so that it is destroyed while the store is still alive.
    sw::test::LentStore lent_;
    sw::PreferenceStore& store = lent_.store();
    sw::Engine engine;
};

// A StageWorld on the synthetic assets above.
class SyntheticStageWorld : public StageWorld {
protected:
    // The base part, engine included, exists before assets is made. On teardown assets goes first,
    // ahead of the engine.
    SyntheticStageWorld() { WriteSyntheticStageAssets(assets); }

    sw::test::AssetFolder assets;
};

// The courses built from random blocks (or not) until the test ends.
struct ScopedRandomBuild : sw::test::Restore<bool> {
    explicit ScopedRandomBuild(bool value)
        : Restore(DebugOptions::Current().StageRandomBuild, value) {}
};

}  // namespace stage_test
