/*
 * Checks how a target object follows a line of waypoints. A place on the line is a segment index
 * plus an offset along that segment; the tests cover turning such a record into a position,
 * building and joining the point lists, snapping to a waypoint, moving at a speed and turning
 * towards a point further ahead. The movement tests place the target with ResetPosition, then
 * either step the engine with IsMove on or change the current record and call UpdateWayPoint by
 * hand. Expected facings are computed here with the same one-tenth turn the component is held to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/stage/StageData.h"
#include "game/stage/StageGrid.h"
#include "game/stage/StageSceneManager.h"
#include "game/stage/WayPointMove.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kEps = 1e-4f;

using Pos = WayPointMove::WayPointPosition;

// The tolerance applies to each axis separately, not to the distance between the points.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A path component and the object it moves. The member initialisers create both game objects, so
// an engine must already be alive. Only the centre line is filled; the left and right lists start
// without points from here.
struct Follower {
    sw::GameObject* target = sw::GameObject::Create("Target");
    WayPointMove* move = sw::GameObject::Create("Path")->AddComponent<WayPointMove>();

    explicit Follower(const std::vector<glm::vec3>& centre) {
        move->TestObject.Reset(target);
        move->AddWayPointRange(centre);
    }
    glm::vec3 position() const { return target->transform()->position(); }
    glm::vec3 forward() const { return target->transform()->forward(); }
};

// Three 10-unit segments: north, east, north.
const std::vector<glm::vec3> kPath = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 20}};

TEST(WayPointMove, NormalisesRecordsAgainstTheCentreLine) {
    struct Case {
        const char* what;
        int index;
        float offset;
        int wantIndex;
        float wantOffset;
        glm::vec3 wantPos;
        // GetWayPointPosition can change its argument: stepping back from index 1 with offset -3
        // leaves the argument at index 0. Walking forward does not: index 0 with offset 15 returns
        // index 1, and the argument stays at 0.
        int wantArgIndex;  // the argument's index afterwards
        bool logs;
    };
    // The segments are 10 long, so offset 15 on segment 0 becomes 5 on segment 1, and -13 on
    // segment 2 becomes -3 on segment 1 and then 7 on segment 0. Offset 35 exceeds the whole 30
    // units, which gives the last point with a warning, whereas running back past the start gives
    // the first point without one.
    const Case cases[] = {
        {"inside a segment", 1, 4, 1, 4, {4, 0, 10}, 1, false},
        {"segment end stays on the segment", 0, 10, 0, 10, {0, 0, 10}, 0, false},
        {"past a segment end walks on", 0, 15, 1, 5, {5, 0, 10}, 0, false},
        {"end of the last segment", 2, 10, 2, 10, {10, 0, 20}, 2, false},
        {"negative offset steps back one segment", 1, -3, 0, 7, {0, 0, 7}, 0, false},
        {"back over two segments", 2, -13, 0, 7, {0, 0, 7}, 0, false},
        {"off the end: last point, index n-2, offset 0", 0, 35, 2, 0, {10, 0, 20}, 0, true},
        {"back past the first waypoint stops at the start", 0, -5, 0, 0, {0, 0, 0}, 0, false},
    };
    sw::Engine engine;
    Follower f(kPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case keeps the one expected warning from counting towards the
        // cases after it.
        sw::LogCapture log;
        Pos arg;
        arg.WayPointIndex = c.index;
        arg.Offset = c.offset;
        const Pos got = f.move->GetWayPointPosition(arg);
        EXPECT_EQ(got.WayPointIndex, c.wantIndex);
        EXPECT_NEAR(got.Offset, c.wantOffset, kEps);
        ExpectNear(got.Position, c.wantPos);
        EXPECT_EQ(arg.WayPointIndex, c.wantArgIndex);
        EXPECT_EQ(log.Contains(sw::LogLevel::Warning, "Not Found WayPoint"), c.logs);
    }
}

TEST(WayPointMove, FewerThanTwoPointsGiveNoSegmentButNoCrash) {
    sw::Engine engine;
    Follower none({});
    Pos arg;
    arg.Offset = 3;
    arg.Position = {1, 2, 3};
    // With no points there is nothing to compute from, so the position passed in comes back
    // unchanged.
    const Pos a = none.move->GetWayPointPosition(arg);
    EXPECT_EQ(a.WayPointIndex, 0);
    ExpectNear(a.Position, {1, 2, 3});
    EXPECT_EQ(none.move->GetNearWayPoint({5, 5, 5}), 0);

    Follower one({{4, 0, 4}});
    // A single point has no segment to travel along: moving puts the target on that point and it
    // stays there.
    one.move->SetIsMove(true);
    engine.StepFrames(3, kDt);
    ExpectNear(one.position(), {4, 0, 4});
    EXPECT_EQ(one.move->CurrentWayPoint().WayPointIndex, 0);
}

TEST(WayPointMove, NearDuplicatePointsAreDroppedBelowTheThreshold) {
    // The smallest x whose square reaches the threshold, and the float just below it.
    float hi = std::sqrt(WayPointMove::kSamePointSqrDistance);
    while (hi * hi < WayPointMove::kSamePointSqrDistance) hi = std::nextafter(hi, 1.0f);
    // sqrt may round to a value above the smallest one that qualifies, so this loop steps down
    // while the next lower float still reaches the threshold. Afterwards the square of hi is at or
    // above the threshold and the square of lo is below it.
    while (true) {
        const float lower = std::nextafter(hi, 0.0f);
        if (lower * lower < WayPointMove::kSamePointSqrDistance) break;
        hi = lower;
    }
    const float lo = std::nextafter(hi, 0.0f);

    sw::Engine engine;
    Follower f({{0, 0, 0}});
    f.move->AddWayPoint({lo, 0, 0});
    EXPECT_EQ(f.move->GetWayPointList().size(), 1u) << "closer than the threshold";
    // The dropped point was not stored, so hi is again measured from the origin and not from lo.
    f.move->AddWayPoint({hi, 0, 0});
    EXPECT_EQ(f.move->GetWayPointList().size(), 2u) << "exactly at the threshold";
    // Each list tests its own last point.
    f.move->AddWayPointL({0, 0, 0});
    // The right list accepts a point equal to the one just added on the left, while repeating it
    // on the left is dropped.
    f.move->AddWayPointR({0, 0, 0});
    f.move->AddWayPointL({0, 0, 0});
    EXPECT_EQ(f.move->GetWayPointListL().size(), 1u);
    EXPECT_EQ(f.move->GetWayPointListR().size(), 1u);
}

TEST(WayPointMove, InitializeJoinsTheCourseBlocksDroppingSeamPointsInAllThreeLists) {
    sw::Engine engine;
    // Initialize takes no course as an argument, so the test registers one with a manager and
    // makes it current before calling it.
    sw::GameObject::Create("Stages")->AddComponent<StageSceneManager>();
    sw::GameObject* root = sw::GameObject::Create("Course");
    sw::GameObject* grids = sw::GameObject::Create("Grids", root->transform());
    // Two 10-unit blocks; the second starts where the first ends, in all three lists.
    for (int b = 0; b < 2; ++b) {
        auto* block = sw::GameObject::Create("Block", grids->transform());
        // Waypoints are given in the block's own space, so the offset of 10 turns the second
        // block's 0, 5, 10 into 10, 15, 20.
        block->transform()->SetPosition({0, 0, 10.0f * b});
        auto* grid = block->AddComponent<StageGrid>();
        grid->WayPoints = {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}};
        grid->WayPointsL = {{-5, 0, 0}, {-5, 0, 5}, {-5, 0, 10}};
        grid->WayPointsR = {{5, 0, 0}, {5, 0, 5}, {5, 0, 10}};
    }
    auto* stage = root->AddComponent<StageData>();
    stage->GridRoot.Reset(grids->transform());
    StageSceneManager* manager = StageSceneManager::Instance();
    manager->StageSceneList.push_back({"Course", nullptr, sw::Ref<StageData>(stage)});
    manager->ChangeScene("Course");

    // These far-off points stand for an earlier course: Initialize has to clear them, or the
    // counts below would be too high.
    Follower f({{99, 0, 99}});
    f.move->AddWayPointL({99, 0, 99});
    f.move->Initialize();
    const std::vector<glm::vec3>& c = f.move->GetWayPointList();
    // Two blocks of three points make six; the shared one at z = 10 is kept once, leaving 0, 5,
    // 10, 15 and 20.
    ASSERT_EQ(c.size(), 5u);
    ASSERT_EQ(f.move->GetWayPointListL().size(), 5u);
    ASSERT_EQ(f.move->GetWayPointListR().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        ExpectNear(c[i], {0, 0, 5.0f * i});
        ExpectNear(f.move->GetWayPointListL()[i], {-5, 0, 5.0f * i});
        ExpectNear(f.move->GetWayPointListR()[i], {5, 0, 5.0f * i});
    }
}

TEST(WayPointMove, ResetPositionSnapsToTheNearestWaypointLowerIndexOnTies) {
    sw::Engine engine;
    // Eastwards, so the first turn from the identity facing is measurable.
    Follower f({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    EXPECT_EQ(f.move->GetNearWayPoint({5, 0, 3}), 0) << "equidistant from 0 and 1";
    // Also a tie, 5 units from both index 1 and index 2, so the lower one wins again.
    EXPECT_EQ(f.move->GetNearWayPoint({15, 0, 0}), 1);
    EXPECT_EQ(f.move->GetNearWayPoint({19, 0, 0}), 2);

    // Facing backwards beforehand shows that ResetPosition starts its turn from the identity
    // rotation; a turn from the old facing would end near -z.
    f.target->transform()->SetEulerAngles({0, 180, 0});
    f.move->ResetPosition({5, 0, 3});
    EXPECT_EQ(f.move->CurrentWayPoint().WayPointIndex, 0);
    EXPECT_FLOAT_EQ(f.move->CurrentWayPoint().Offset, 0.0f);
    ExpectNear(f.position(), {0, 0, 0});
    // 10 % of the way from +Z (identity) towards +X.
    ExpectNear(f.forward(), glm::normalize(glm::vec3(0.1f, 0, 0.9f)));
}

TEST(WayPointMove, MovesAtExactlyMoveSpeedAndRestartsTheLastSegmentAfterRunningOff) {
    sw::Engine engine;
    Follower f({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    f.move->MoveSpeed = 7;
    f.move->ResetPosition({0, 0, 0});
    engine.StepFrames(10, kDt);
    ExpectNear(f.position(), {0, 0, 0});  // idle until IsMove

    f.move->SetIsMove(true);
    // 60 frames at speed 7 cover 7 units. The looser tolerance allows for rounding that adds up
    // over so many small steps.
    engine.StepFrames(60, kDt);
    ExpectNear(f.position(), {0, 0, 7}, 1e-3f);
    ExpectNear(f.forward(), {0, 0, 1});

    // 7/60 a frame: frame 171 is at 19.95, frame 172 passes the end.
    engine.StepFrames(111, kDt);
    EXPECT_EQ(f.move->CurrentWayPoint().WayPointIndex, 1);
    ExpectNear(f.position(), {0, 0, 19.95f}, 1e-3f);
    {
        sw::LogCapture log;
        engine.Step(kDt);
        EXPECT_TRUE(log.Contains(sw::LogLevel::Warning, "Not Found WayPoint"));
    }
    // Passing the end leaves the record and the target apart: the target stands on the last point
    // at z = 20, while the record points to the start of the last segment at z = 10. The next step
    // continues from the record, so the target jumps back to 10 + 7/60.
    EXPECT_EQ(f.move->CurrentWayPoint().WayPointIndex, 1);
    EXPECT_FLOAT_EQ(f.move->CurrentWayPoint().Offset, 0.0f);
    ExpectNear(f.position(), {0, 0, 20});
    ExpectNear(f.forward(), {0, 0, 1});  // no look-ahead left: the facing stays
    engine.Step(kDt);
    ExpectNear(f.position(), {0, 0, 10 + 7.0f / 60}, 1e-3f);
}

TEST(WayPointMove, UpdateWayPointByHandAppliesAStepBackWhileIdle) {
    sw::Engine engine;
    Follower f(kPath);
    // The target faces the point 2 units further along the path, so near a corner it already looks
    // round it.
    f.move->FrontLength = 2;
    f.move->ResetPosition({0, 0, 0});
    // Goes a tenth of the way from the old facing to the wanted direction, then normalises: north
    // towards east gives (0.1,0,0.9) before scaling.
    auto turned = [](glm::vec3 from, glm::vec3 towards) {
        return glm::normalize(from + (glm::normalize(towards) - from) * 0.1f);
    };

    glm::vec3 before = f.forward();
    f.move->CurrentWayPoint().Offset = 12;  // 2 units into the eastward segment
    f.move->UpdateWayPoint();
    EXPECT_EQ(f.move->CurrentWayPoint().WayPointIndex, 1);
    ExpectNear(f.position(), {2, 0, 10});
    ExpectNear(f.forward(), turned(before, {1, 0, 0}));

    // A knock-back of 3 goes back over the corner, continuously.
    before = f.forward();
    // CurrentWayPoint returns the live record, so this edit moves the target at the next
    // UpdateWayPoint. Offset 2 less 3 is -1, which becomes 9 on the 10-unit segment before.
    f.move->CurrentWayPoint().Offset -= 3;
    f.move->UpdateWayPoint();
    EXPECT_EQ(f.move->CurrentWayPoint().WayPointIndex, 0);
    EXPECT_NEAR(f.move->CurrentWayPoint().Offset, 9, kEps);
    ExpectNear(f.position(), {0, 0, 9});
    // 2 ahead of (0,0,9) is (1,0,10).
    ExpectNear(f.forward(), turned(before, {1, 0, 1}));
    EXPECT_FALSE(f.move->IsMove());
}

TEST(WayPointMove, TurnsByTheFixedFractionPerFrame) {
    sw::Engine engine;
    Follower f({{0, 0, 0}, {100, 0, 0}});
    f.move->ResetPosition({0, 0, 0});
    glm::vec3 expected = glm::normalize(glm::vec3(0.1f, 0, 0.9f));
    ExpectNear(f.forward(), expected);
    // Zero speed with movement on keeps the target in place, so the direction to the look-ahead
    // point stays +x and the turn is the sole change.
    f.move->MoveSpeed = 0;
    f.move->SetIsMove(true);
    for (int i = 0; i < 5; ++i) {
        engine.Step(kDt);
        // Each turn starts from the normalised facing of the frame before, so the expectation is
        // carried along in the same way instead of being computed from the start.
        expected = glm::normalize(expected + (glm::vec3(1, 0, 0) - expected) * 0.1f);
        ExpectNear(f.forward(), expected);
    }
    f.move->DirLerpPow = 3;  // clamped to 1: straight onto the look-ahead
    engine.Step(kDt);
    ExpectNear(f.forward(), {1, 0, 0});
}

}  // namespace
