/*
 * Exercises the handler bookkeeping that BaseGameObject adds on top of the static
 * GameEventManager, plus its transform helpers and the reset interface. Small listener components
 * push a label into the shared g_calls vector when an event reaches them, and a test compares that
 * vector with the expected order. Handler counts are read straight from the bus as well, since a
 * handler left behind by a destroyed object shows there even if nothing is sent. The fixture
 * empties g_calls before each test, and a test that sends in two rounds clears it again in
 * between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/flow/BaseGameObject.h"
#include "game/flow/GameEventManager.h"
#include "game/flow/IBaseGameObject.h"
#include "support/GameGlobals.h"

namespace {

std::vector<std::string> g_calls;
constexpr float kDt = 1.0f / 60.0f;
constexpr GameEventType kSkinItem = GameEventType::NotificationOnClickSkinItem;
constexpr GameEventType kPutOnEnd = GameEventType::NotificationFoodPutOnEnd;

// Registers two handlers at creation, like the runner does.
struct RunnerLike : BaseGameObject {
    // Registration happens in Awake, so on an active object both handlers are on the bus as soon
    // as AddComponent returns. Tests count and send to them without stepping the engine first.
    void Awake() override {
        BaseGameObject::Awake();
        AppendEventHandle(kSkinItem, GameEventHandle::Of(this, &RunnerLike::OnSkin));
        AppendEventHandle(kPutOnEnd, GameEventHandle::Of(this, &RunnerLike::OnPutOn));
    }
    void OnSkin(GameEvent&) { g_calls.push_back("runner.skin"); }
    void OnPutOn(GameEvent&) { g_calls.push_back("runner.putOn"); }
    using BaseGameObject::AppendEventHandle;
    using BaseGameObject::RequestEvent;
    using BaseGameObject::SendEvent;
};

// Registers straight on the bus and never leaves, like the result face.
struct FaceLike : sw::Component {
    // Registers in Start and not through BaseGameObject, so the test steps the engine once before
    // sending, and the base's cleanup never covers this handler.
    void Start() override {
        GameEventManager::AppendEventHandle(kSkinItem,
                                            GameEventHandle::Of(this, &FaceLike::OnSkin));
    }
    void OnSkin(GameEvent&) { g_calls.push_back("face.skin"); }
};

// Overrides the destruction hook without calling the base.
struct ForgetfulListener : BaseGameObject {
    void Awake() override {
        BaseGameObject::Awake();
        AppendEventHandle(kSkinItem, GameEventHandle::Of(this, &ForgetfulListener::OnSkin));
    }
    // With the base's hook cut off, the handler must leave the bus by a path that does not depend
    // on this override.
    void OnDestroy() override {}
    void OnSkin(GameEvent&) { g_calls.push_back("forgetful"); }
};

// Does not derive from BaseGameObject, so a search has to match the interface itself. A counter
// rather than a flag lets a double reset show.
struct Resettable : sw::Component, IBaseGameObject {
    int resets = 0;
    void Initialize() override { ++resets; }
};

class BaseGameObjectTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    sw::Engine engine;
    sw::test::FreshEventBus bus_;
};

TEST_F(BaseGameObjectTest, DestroyingRemovesExactlyItsOwnHandlers) {
    auto* runner = sw::GameObject::Create("Player")->AddComponent<RunnerLike>();
    sw::GameObject::Create("Face")->AddComponent<FaceLike>();
    engine.Step(kDt);
    GameEventManager::SendEvent(kSkinItem, std::string("BREAD_03"));
    GameEventManager::SendEvent(kPutOnEnd, {});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"runner.skin", "face.skin", "runner.putOn"}));

    // Destroy is followed by a step before the counts are read. The tests that use
    // DestroyImmediate check straight away.
    sw::Destroy(runner->gameObject());
    engine.Step(kDt);
    // The skin event had two handlers and keeps the one from FaceLike, so removal goes by owner
    // and not by event type.
    EXPECT_EQ(GameEventManager::HandleCount(kSkinItem), 1u);
    EXPECT_EQ(GameEventManager::HandleCount(kPutOnEnd), 0u);
    g_calls.clear();
    GameEventManager::SendEvent(kSkinItem, std::string("BREAD_04"));
    GameEventManager::SendEvent(kPutOnEnd, {});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"face.skin"}));
}

TEST_F(BaseGameObjectTest, SecondHandlerForATypeIsLoggedAndReplacesTheFirst) {
    sw::LogCapture cap;
    auto* runner = sw::GameObject::Create("Player")->AddComponent<RunnerLike>();
    EXPECT_EQ(cap.Count(sw::LogLevel::Error), 0u);
    // The component is limited to one handler per type: the count stays at 1, and the skin event
    // now ends in OnPutOn, which is why the expected label is runner.putOn.
    runner->AppendEventHandle(kSkinItem, GameEventHandle::Of(runner, &RunnerLike::OnPutOn));
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Error,
                             "AppendEventHandle NotificationOnClickSkinItem aready handle!"));
    EXPECT_EQ(GameEventManager::HandleCount(kSkinItem), 1u);
    GameEventManager::SendEvent(kSkinItem, {});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"runner.putOn"}));

    sw::DestroyImmediate(runner->gameObject());
    EXPECT_EQ(GameEventManager::HandleCount(kSkinItem), 0u);
    EXPECT_EQ(GameEventManager::HandleCount(kPutOnEnd), 0u);
}

TEST_F(BaseGameObjectTest, HandlersLeaveEvenWhenTheDerivedHookSkipsTheBase) {
    auto* go = sw::GameObject::Create("L");
    go->AddComponent<ForgetfulListener>();
    EXPECT_EQ(GameEventManager::HandleCount(kSkinItem), 1u);
    sw::DestroyImmediate(go);
    EXPECT_EQ(GameEventManager::HandleCount(kSkinItem), 0u);

    // Registering on an inactive, never awoken component is also undone at destruction.
    auto* sleeping = sw::GameObject::Create("S");
    // Must come before AddComponent. On an active object Awake would already have registered
    // kPutOnEnd, and the append below would be a second handler for that type.
    sleeping->SetActive(false);
    auto* runner = sleeping->AddComponent<RunnerLike>();
    runner->AppendEventHandle(kPutOnEnd, GameEventHandle::Of(runner, &RunnerLike::OnPutOn));
    sw::DestroyImmediate(sleeping);
    EXPECT_EQ(GameEventManager::HandleCount(kPutOnEnd), 0u);
}

TEST_F(BaseGameObjectTest, ForwardsSendsAndRequestsToTheBus) {
    auto* runner = sw::GameObject::Create("Player")->AddComponent<RunnerLike>();
    // SendEvent delivers before it returns, while RequestEvent waits in the queue, so one label is
    // present until the drain adds the other.
    runner->SendEvent(kPutOnEnd);
    runner->RequestEvent(kSkinItem, std::string("FACE_02"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"runner.putOn"}));
    GameEventManager::DrainEventQueue();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"runner.putOn", "runner.skin"}));
}

TEST_F(BaseGameObjectTest, IdAndTransformPassThroughs) {
    auto* parent = sw::GameObject::Create("Parent");
    parent->transform()->SetLocalScale({2, 2, 2});
    parent->transform()->SetPosition({10, 0, 0});
    auto* child = sw::GameObject::Create("Child", parent->transform());
    auto* runner = child->AddComponent<RunnerLike>();
    // The id comes from the game object's slot, not from the component.
    EXPECT_EQ(runner->InstanceId(), static_cast<int32_t>(child->InstanceSlot()));
    EXPECT_EQ(runner->Transform(), child->transform());

    // The parent sits at x = 10 with scale 2, so world (12, 4, 0) becomes local ((12 - 10) / 2, 4
    // / 2, 0) = (1, 2, 0). Back the other way, local (0, 1, 0) gives world (10, 2, 0).
    runner->SetPosition({12, 4, 0});
    EXPECT_EQ(runner->Position(), glm::vec3(12, 4, 0));
    EXPECT_EQ(runner->LocalPosition(), glm::vec3(1, 2, 0));
    runner->SetLocalPosition({0, 1, 0});
    EXPECT_EQ(runner->Position(), glm::vec3(10, 2, 0));
    // Scale is the local value; LossyScale multiplies in the parent's, 3 * 2 = 6.
    runner->SetScale({3, 3, 3});
    EXPECT_EQ(runner->Scale(), glm::vec3(3, 3, 3));
    EXPECT_EQ(runner->LossyScale(), glm::vec3(6, 6, 6));
    const glm::quat q = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    runner->SetLocalRotation(q);
    EXPECT_NEAR(glm::dot(runner->LocalRotation(), q), 1.0f, 1e-5f);
    parent->transform()->SetRotation(q);
    // Parent and child each turn 90 degrees about y, which makes 180 in the world. The absolute
    // value is needed because q and -q are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(runner->Rotation(), q * q)), 1.0f, 1e-5f);
    runner->SetRotation(glm::quat(1, 0, 0, 0));
    // An unrotated world pose under a parent turned by q needs the local rotation inverse(q).
    EXPECT_NEAR(std::abs(glm::dot(runner->LocalRotation(), glm::inverse(q))), 1.0f, 1e-5f);
}

TEST_F(BaseGameObjectTest, CourseObjectsAreFoundThroughTheResetInterface) {
    auto* root = sw::GameObject::Create("FoodRoot");
    auto* a = root->AddComponent<Resettable>();
    auto* hidden = sw::GameObject::Create("Hidden", root->transform());
    hidden->SetActive(false);
    auto* b = hidden->AddComponent<Resettable>();
    // The true argument includes inactive objects; without it the component on Hidden would be
    // missed and b would stay at 0.
    for (IBaseGameObject* o : root->GetComponentsInChildren<IBaseGameObject>(true)) o->Initialize();
    EXPECT_EQ(a->resets, 1);
    EXPECT_EQ(b->resets, 1);
}

}  // namespace
