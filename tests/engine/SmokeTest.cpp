/*
 * Checks that stepping three frames counts three frames and leaves a new object active.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

TEST(Engine, StepsFrames) {
    sw::Engine engine;
    sw::GameObject* go = sw::GameObject::Create("A");
    engine.StepFrames(3, 1.0f / 60.0f);
    EXPECT_EQ(engine.clock().frameCount, 3);
    EXPECT_TRUE(go->activeInHierarchy());
}
