/*
 * Builds a small object tree and checks what DestroyChild removes from it, with and without
 * inactive children. Objects outlive the call and go in the next engine step, so the tests step
 * once before they look. They look through sw::Ref handles, which turn false when their object is
 * gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "util/GameObjectExtensions.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Root -> Active -> Grandchild, Root -> Hidden (inactive) -> HiddenChild.
class DestroyChildTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = sw::GameObject::Create("Root");
        active = sw::GameObject::Create("Active", root->transform());
        grandchild = sw::GameObject::Create("Grandchild", active->transform());
        hidden = sw::GameObject::Create("Hidden", root->transform());
        hiddenChild = sw::GameObject::Create("HiddenChild", hidden->transform());
        hidden->SetActive(false);
    }
    // Declared before the handles, so it is destroyed after them.
    sw::Engine engine;
    sw::Ref<sw::GameObject> root, active, grandchild, hidden, hiddenChild;
};

TEST_F(DestroyChildTest, ActiveOnlyLeavesInactiveChildrenAndTheObject) {
    GameObjectExtensions::DestroyChild(root.Get(), false);
    EXPECT_TRUE(active && grandchild) << "destruction waits for the end of the frame";
    EXPECT_EQ(root->transform()->childCount(), 2);
    engine.Step(kDt);
    EXPECT_TRUE(root);
    EXPECT_FALSE(active);
    // Goes with its parent Active.
    EXPECT_FALSE(grandchild);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(hiddenChild);
    // Down from 2: only Hidden is left.
    EXPECT_EQ(root->transform()->childCount(), 1);
}

TEST_F(DestroyChildTest, IncludeInactiveClearsEverythingBelow) {
    GameObjectExtensions::DestroyChild(root.Get(), true);
    engine.Step(kDt);
    EXPECT_TRUE(root);
    // Joined with ||, so a single survivor fails the check.
    EXPECT_FALSE(active || grandchild || hidden || hiddenChild);
    EXPECT_EQ(root->transform()->childCount(), 0);

    GameObjectExtensions::DestroyChild(root.Get(), true);  // no children: nothing happens
    GameObjectExtensions::DestroyChild(nullptr, true);
    engine.Step(kDt);
    EXPECT_TRUE(root);
}

}  // namespace
