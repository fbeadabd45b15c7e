/*
 * Checks local and world placement through parents: axes, reparenting, sibling order and looking
 * at a point, then what depends on changes higher up. World placement is cached, so several tests
 * read it between changes, as a stale value would show there. A listener and a move version are
 * two ways to learn of changes: the listener is called once until acknowledged, the version is
 * compared by whoever holds an older value. Expected positions follow from a yaw of 90 degrees,
 * which takes (x, y, z) to (z, y, -x).
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// Compares each component on its own. A failure is reported at the line in here, so the printed
// vectors help to tell which check it was.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

class TransformTest : public ::testing::Test {
protected:
    sw::Engine engine;
};

TEST_F(TransformTest, AxesFollowTheAuthoringConvention) {
    auto* t = sw::GameObject::Create("A")->transform();
    ExpectNear(t->forward(), {0, 0, 1});
    t->SetLocalEulerAngles({0, 90, 0});  // yaw right
    ExpectNear(t->forward(), {1, 0, 0});
    ExpectNear(t->right(), {0, 0, -1});
    t->SetLocalEulerAngles({90, 0, 0});  // pitch down
    ExpectNear(t->forward(), {0, -1, 0});
    t->SetLocalEulerAngles({30, 45, 60});
    // The angles must survive the way through a rotation and back; being in degrees, they get a
    // wider tolerance.
    ExpectNear(t->localEulerAngles(), {30, 45, 60}, 1e-3f);
}

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
    auto* parent = sw::GameObject::Create("P")->transform();
    auto* child = sw::GameObject::Create("C", parent)->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});
    // Scale, then turn, then shift: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12, 0, 0).
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(parent->InverseTransformPoint(child->position()), {0, 0, 1});
    // A direction is turned but not scaled, hence length 1 and not 2.
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});

    child->SetPosition({10, 5, 0});
    // The way back: (10, 5, 0) less the parent's position is (0, 5, 0), which the turn leaves
    // alone and the scale halves.
    ExpectNear(child->localPosition(), {0, 2.5f, 0});
    parent->SetLocalPosition({0, 0, 0});  // moving the parent moves the cached child matrix
    ExpectNear(child->position(), {0, 5, 0});
}

TEST_F(TransformTest, ReparentingKeepsOrResetsWorldPlacement) {
    auto* a = sw::GameObject::Create("A")->transform();
    auto* b = sw::GameObject::Create("B")->transform();
    auto* c = sw::GameObject::Create("C")->transform();
    a->SetLocalPosition({5, 0, 0});
    c->SetLocalPosition({1, 2, 3});

    // With true the world position is kept, so the local one becomes 1 - 5 = -4 in x.
    c->SetParent(a, true);
    ExpectNear(c->position(), {1, 2, 3});
    ExpectNear(c->localPosition(), {-4, 2, 3});
    EXPECT_EQ(a->childCount(), 1);

    // With false the local values stay as they are and the world position follows the new parent.
    c->SetParent(b, false);
    ExpectNear(c->localPosition(), {-4, 2, 3});
    EXPECT_EQ(a->childCount(), 0);
    EXPECT_EQ(c->parent(), b);

    // C is already below B at this point.
    b->SetParent(c);  // a cycle is refused
    EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(TransformTest, FindAndSiblingOrder) {
    auto* root = sw::GameObject::Create("Root")->transform();
    auto* a = sw::GameObject::Create("A", root)->transform();
    sw::GameObject::Create("B", root);
    auto* deep = sw::GameObject::Create("Deep", a)->transform();
    EXPECT_EQ(root->Find("A/Deep"), deep);
    EXPECT_EQ(root->Find("A/Missing"), nullptr);
    // Moves A behind B, so B becomes child 0 and A child 1.
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(0)->gameObject()->name(), "B");
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    EXPECT_TRUE(deep->IsChildOf(root));
    EXPECT_EQ(deep->root(), root);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    auto* t = sw::GameObject::Create("A")->transform();
    t->SetPosition({0, 10, -10});
    t->LookAt({0, 0, 0});
    ExpectNear(t->forward(), glm::normalize(glm::vec3(0, -1, 1)));
    // Rules out a rotation that faces the target while hanging upside down.
    EXPECT_GT(t->up().y, 0.0f);
}

// Cached world placement stays right through every kind of change above it: a chain of an
// identity root, a moved middle and a leaf, read between each change.
TEST_F(TransformTest, CachedWorldPlacementFollowsChangesAbove) {
    auto* root = sw::GameObject::Create("Root")->transform();
    auto* middle = sw::GameObject::Create("Middle", root)->transform();
    auto* leaf = sw::GameObject::Create("Leaf", middle)->transform();
    leaf->SetLocalPosition({0, 0, 1});
    ExpectNear(leaf->position(), {0, 0, 1});

    // With nothing but identities above, the world position has to equal the local one.
    leaf->SetPosition({1, 2, 3});  // everything above is the identity
    ExpectNear(leaf->localPosition(), {1, 2, 3});
    middle->SetLocalPosition({10, 0, 0});
    ExpectNear(leaf->position(), {11, 2, 3});
    root->SetLocalEulerAngles({0, 90, 0});
    ExpectNear(middle->position(), {0, 0, -10});
    // The leaf was at (11, 2, 3) before the root turned, and the yaw takes that to (3, 2, -11).
    ExpectNear(leaf->position(), {3, 2, -11});
    ExpectNear(leaf->forward(), {1, 0, 0});
    // Column 3 of the matrix holds the translation, which has to agree with position().
    ExpectNear(glm::vec3(leaf->localToWorldMatrix()[3]), {3, 2, -11});

    // From the middle at (0, 0, -10) the offset is (0, 0, 10); turned back, it is stored as local
    // (-10, 0, 0), the value used again below.
    leaf->SetPosition({0, 0, 0});
    ExpectNear(leaf->position(), {0, 0, 0});
    // The first argument is w, so this is the identity. Under a root turned by 90 the local yaw
    // has to be -90, reported as 270.
    leaf->SetRotation(glm::quat(1, 0, 0, 0));
    ExpectNear(leaf->forward(), {0, 0, 1});
    ExpectNear(leaf->localEulerAngles(), {0, 270, 0}, 1e-3f);

    root->SetLocalEulerAngles({0, 0, 0});
    root->SetLocalScale({2, 2, 2});
    middle->SetLocalPosition({0, 0, 0});
    ExpectNear(leaf->position(), {-20, 0, 0});  // local (-10, 0, 0) under a doubled root
    root->SetLocalScale({1, 1, 1});
    leaf->SetPosition({5, 0, 0});  // under an identity chain again
    ExpectNear(leaf->localPosition(), {5, 0, 0});

    // Moves of the middle in a row, the leaf read between some of them.
    middle->SetLocalPosition({1, 0, 0});
    middle->SetLocalPosition({2, 0, 0});
    ExpectNear(leaf->position(), {7, 0, 0});
    middle->SetLocalPosition({3, 0, 0});
    ExpectNear(leaf->position(), {8, 0, 0});
    middle->SetLocalEulerAngles({0, 90, 0});
    middle->SetLocalPosition({0, 0, 0});
    // The leaf's local (5, 0, 0) is turned by the middle's yaw to (0, 0, -5).
    ExpectNear(leaf->position(), {0, 0, -5});
}

// Notes the token of each call and doesn't acknowledge, so the tests decide when the next change
// may be heard.
struct ChangeLog final : sw::Transform::Listener {
    std::vector<int32_t> tokens;
    void OnTransformChanged(sw::Transform&, int32_t token) override { tokens.push_back(token); }
};

TEST_F(TransformTest, AListenerHearsOfChangesAboveOnceUntilItAcknowledges) {
    auto* root = sw::GameObject::Create("Root")->transform();
    auto* child = sw::GameObject::Create("Child", root)->transform();
    ChangeLog log;
    child->SetListener(&log, 7);
    // Starts from a clean state: a change is reported if the previous one has been acknowledged.
    child->AcknowledgeChange();

    root->SetLocalPosition({1, 0, 0});
    root->SetLocalPosition({2, 0, 0});
    child->SetLocalPosition({0, 1, 0});
    // Three changes, two above and one of its own, give a single call while none is acknowledged.
    EXPECT_EQ(log.tokens, (std::vector<int32_t>{7}));
    child->AcknowledgeChange();
    root->SetLocalPosition({3, 0, 0});
    EXPECT_EQ(log.tokens, (std::vector<int32_t>{7, 7}));
    child->AcknowledgeChange();
    // Losing the parent counts as a change. The world position is kept, so the child stays at (3,
    // 1, 0) without it.
    child->SetParent(nullptr);
    EXPECT_EQ(log.tokens.size(), 3u);
    ExpectNear(child->position(), {3, 1, 0});
    // The log is a local and dies before the fixture's engine, so the transform must let go of it
    // first.
    child->SetListener(nullptr, -1);
}

TEST_F(TransformTest, PositionAndRotationSetTogetherActAsSetOneAfterTheOther) {
    auto* root = sw::GameObject::Create("Root")->transform();
    auto* item = sw::GameObject::Create("Item", root)->transform();
    auto* child = sw::GameObject::Create("Child", item)->transform();
    child->SetLocalPosition({0, 0, 1});
    ChangeLog log;
    item->SetListener(&log, 3);
    item->AcknowledgeChange();
    const glm::quat turn = sw::EulerToQuat({0, 90, 0});

    // Under an identity parent the world placement is written in place.
    item->SetPositionAndRotation({1, 2, 3}, turn * 2.0f);
    ExpectNear(item->localPosition(), {1, 2, 3});
    EXPECT_NEAR(glm::length(item->rotation()), 1.0f, 1e-6f);
    ExpectNear(item->forward(), {1, 0, 0});
    // The item's yaw takes the child's (0, 0, 1) to (1, 0, 0), added to (1, 2, 3).
    ExpectNear(child->position(), {2, 2, 3});
    EXPECT_EQ(log.tokens, (std::vector<int32_t>{3}));

    // Under a moved and turned one it goes through the parent's placement.
    root->SetPositionAndRotation({0, 0, 10}, turn);
    item->AcknowledgeChange();
    item->SetPositionAndRotation({1, 2, 3}, glm::quat(1, 0, 0, 0));
    ExpectNear(item->position(), {1, 2, 3});
    ExpectNear(item->forward(), {0, 0, 1});
    ExpectNear(child->position(), {1, 2, 4});
    EXPECT_EQ(log.tokens, (std::vector<int32_t>{3, 3}));
    item->SetListener(nullptr, -1);
}

TEST_F(TransformTest, TheMoveVersionChangesWithEverythingButAnOwnTurn) {
    auto* root = sw::GameObject::Create("Root")->transform();
    auto* item = sw::GameObject::Create("Item", root)->transform();
    auto* leaf = sw::GameObject::Create("Leaf", item)->transform();
    root->SetLocalPosition({0, 0, 5});  // the item's turns are then not written in place
    // As the physics world does: compare with the version seen, then read the placement.
    (void)leaf->position();
    uint32_t seen = item->moveVersion();
    // Tells whether the version differs from the last one seen and stores the new one. Reading the
    // leaf afterwards refreshes the cached chain, so each check starts from an up-to-date state.
    const auto moved = [&] {
        const uint32_t now = item->moveVersion();
        // Tested for inequality only; the versions need no order.
        const bool changed = now != seen;
        seen = now;
        (void)leaf->position();
        return changed;
    };

    // Its own turns, in place and under a moved parent, read or not in between.
    item->SetLocalEulerAngles({0, 30, 0});
    item->SetRotation(sw::EulerToQuat({0, 60, 0}));
    item->Rotate({0, 10, 0});
    item->LookAt({1, 0, 1});
    // Four turns in a row by different setters, and none may count as a move of the item itself.
    EXPECT_FALSE(moved());
    const uint32_t leafBefore = leaf->moveVersion();
    item->SetLocalEulerAngles({0, 90, 0});
    EXPECT_NE(leaf->moveVersion(), leafBefore);  // what is below it does move
    EXPECT_FALSE(moved());

    // Turned and not yet read: a move above must still count.
    item->SetLocalEulerAngles({0, 80, 0});
    root->SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(moved());
    root->SetLocalEulerAngles({0, 45, 0});
    EXPECT_TRUE(moved());
    root->SetLocalScale({2, 2, 2});
    EXPECT_TRUE(moved());
    item->SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(moved());
    // Sets a rotation as well, but the position changes with it, so it counts.
    item->SetPositionAndRotation({0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(moved());
    item->SetLocalScale({1, 2, 1});
    EXPECT_TRUE(moved());
    // Counts even though the world position is kept, since the parent is no longer the same.
    item->SetParent(nullptr);
    EXPECT_TRUE(moved());
    item->SetLocalEulerAngles({0, 15, 0});  // no parent now: in place
    EXPECT_FALSE(moved());
}

}  // namespace
