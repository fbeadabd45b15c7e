/*
 * Checks the small time-driven stage components: a swinging rail, a rotating fan, a
 * self-destroying object and a knife's timer. Apart from the direct PositionAt checks, the tests
 * step the engine by sixtieths of a second and compare the result with the time that has passed.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/stage/DestroyFromTime.h"
#include "game/stage/Rotator.h"
#include "game/stage/SinMove.h"
#include "game/stage/TrapKnife.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(SinMove, SwingsContentsAlongItsLocalXAxis) {
    sw::Engine engine;
    sw::GameObject* rail = sw::GameObject::Create("Rail");
    rail->transform()->SetPosition({10, 2, 0});
    rail->transform()->SetEulerAngles({0, 90, 0});  // local +x is world -z
    auto* move = rail->AddComponent<SinMove>();
    move->Width = 4;
    move->Second = 2;
    struct Case {
        float count;
        glm::vec3 want;
    };
    // The values fit a sine of half the Width as amplitude and twice Second as period. At count 1
    // the offset is 2 * sin(pi * 1 / 2) = 2 along local x, which is z = -2 in the world.
    const Case cases[] = {
        {0, {10, 2, 0}}, {1, {10, 2, -2}}, {2, {10, 2, 0}}, {3, {10, 2, 2}}, {4, {10, 2, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ExpectNear(move->PositionAt(c.count), c.want);
    }
    move->Second = 0;  // an authoring error stays in the middle
    ExpectNear(move->PositionAt(1), {10, 2, 0});
}

TEST(SinMove, StartsAtItsPhaseAndRunsOnGameTime) {
    sw::Engine engine;
    sw::GameObject* rail = sw::GameObject::Create("Rail");
    sw::GameObject* blade = sw::GameObject::Create("Blade", rail->transform());
    auto* move = rail->AddComponent<SinMove>();
    move->Width = 4;
    move->Second = 1;
    move->StartSecond = 0.5f;
    move->Contents.Reset(blade->transform());
    engine.Step(kDt);
    // The first frame both applies the starting phase and counts its own time step.
    EXPECT_NEAR(move->m_Count, 0.5f + kDt, 1e-5f);
    // With Second = 1 the count goes from 0.5, the positive peak, to 1.5, the negative one: 2 *
    // sin(1.5 * pi) = -2.
    engine.StepFrames(59, kDt);  // one second on: the other end
    ExpectNear(blade->transform()->position(), {-2, 0, 0});
}

TEST(Rotator, TurnsAboutTheVerticalAxis) {
    sw::Engine engine;
    auto* r = sw::GameObject::Create("Fan")->AddComponent<Rotator>();
    r->Speed = 90;
    // Half a second at 90 degrees per second gives 45.
    engine.StepFrames(30, kDt);
    EXPECT_NEAR(r->transform()->eulerAngles().y, 45, 1e-2f);
}

TEST(DestroyFromTime, DestroysItsObjectOnceItsTimeIsUp) {
    sw::Engine engine;
    auto* now = sw::GameObject::Create("Now")->AddComponent<DestroyFromTime>();
    auto* later = sw::GameObject::Create("Later")->AddComponent<DestroyFromTime>();
    later->AliveTime = 0.5f;
    sw::Ref<sw::GameObject> a(now->gameObject()), b(later->gameObject());
    engine.Step(kDt);
    EXPECT_FALSE(a) << "AliveTime 0 goes on its first frame";
    EXPECT_TRUE(b);
    // Frame 29 is at 0.483 s and frame 31 at 0.517 s. The test steps over frame 30, where rounding
    // in the summed time could decide either way.
    engine.StepFrames(28, kDt);
    EXPECT_TRUE(b);
    engine.StepFrames(2, kDt);
    EXPECT_FALSE(b);
}

TEST(TrapKnife, ItsTimerWrapsAfterDownWait) {
    sw::Engine engine;
    auto* knife = sw::GameObject::Create("Knife")->AddComponent<TrapKnife>();
    knife->DownWait = 0.51f;
    engine.StepFrames(30, kDt);
    EXPECT_NEAR(knife->m_TimeCount, 0.5f, 1e-4f);
    // Frame 31 reaches 0.517 and passes 0.51. One time step on frame 32 shows that the timer
    // restarts from zero; carrying the excess over would give about 0.023.
    engine.StepFrames(2, kDt);
    EXPECT_NEAR(knife->m_TimeCount, kDt, 1e-4f);
    knife->StartDown();  // a message target only
    EXPECT_NEAR(knife->m_TimeCount, kDt, 1e-4f);
}

}  // namespace
