/*
 * Checks the order in which components receive their hooks as objects are created, activated,
 * disabled and destroyed, and how engine hooks are ordered within a phase. Recorder components
 * append each hook to one shared log, and the tests compare that log with the exact sequence
 * expected after each call or step. Other tests cover references to destroyed objects, component
 * queries, the persistent scene and scaled time. Creation and activation act at once, whereas
 * Start and the updates need a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "support/AssetFolder.h"

namespace {

// Shared by all recorders and outliving each test, so the fixture clears it in SetUp.
std::vector<std::string> g_log;

// Records every hook it receives as "<name>.<Hook>".
struct Recorder : sw::Component {
    std::string id;
    explicit Recorder(std::string n = "r") : id(std::move(n)) {}
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void Update() override { g_log.push_back(id + ".Update"); }
    void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

constexpr float kDt = 1.0f / 60.0f;

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    sw::Engine engine;
};

using Log = std::vector<std::string>;

TEST_F(Lifecycle, ActiveObjectRunsAwakeEnableThenStartBeforeFirstUpdate) {
    auto* go = sw::GameObject::Create("A");
    go->AddComponent<Recorder>("a");
    // Awake and OnEnable run inside AddComponent, before any step; Start waits for the first one
    // and isn't repeated in the second.
    EXPECT_EQ(g_log, (Log{"a.Awake", "a.OnEnable"}));
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_EQ(g_log, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                          "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectGetsNoHooksUntilFirstActivated) {
    auto* go = sw::GameObject::Create("A");
    // Deactivated before the component is added, since adding it to an active object would wake it
    // at once.
    go->SetActive(false);
    go->AddComponent<Recorder>("a");
    engine.StepFrames(2, kDt);
    EXPECT_TRUE(g_log.empty());
    go->SetActive(true);
    EXPECT_EQ(g_log, (Log{"a.Awake", "a.OnEnable"}));
    engine.Step(kDt);
    EXPECT_EQ(g_log.back(), "a.LateUpdate");
    // Index 2 follows Awake and OnEnable: the component that woke late still gets its Start ahead
    // of its first Update.
    EXPECT_EQ(g_log[2], "a.Start");
}

TEST_F(Lifecycle, DisabledComponentAwakesButNeitherEnablesNorStarts) {
    auto* go = sw::GameObject::Create("A");
    // The object is inactive while the component is added and disabled, so that OnEnable can't run
    // before SetEnabled(false).
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>("a");
    r->SetEnabled(false);
    go->SetActive(true);
    engine.StepFrames(2, kDt);
    // Awake depends on the object being active, OnEnable and Start on the component being enabled
    // as well.
    EXPECT_EQ(g_log, (Log{"a.Awake"}));
    r->SetEnabled(true);
    engine.Step(kDt);
    EXPECT_EQ(g_log, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, ActivationChangesToggleEnableAndDisableDownTheHierarchy) {
    auto* parent = sw::GameObject::Create("P");
    auto* child = sw::GameObject::Create("C", parent->transform());
    parent->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    engine.Step(kDt);
    g_log.clear();

    parent->SetActive(false);
    // The child keeps its own flag and is inactive through its parent, which is why the parent's
    // reactivation alone brings it back.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(g_log, (Log{"p.OnDisable", "c.OnDisable"}));
    engine.Step(kDt);
    EXPECT_EQ(g_log.size(), 2u) << "no Update on inactive objects";

    g_log.clear();
    parent->SetActive(true);
    EXPECT_EQ(g_log, (Log{"p.OnEnable", "c.OnEnable"})) << "Awake and Start only once";
    engine.Step(kDt);
    // Each pass covers both components before the next begins: both Updates come before the first
    // LateUpdate, parent ahead of child.
    EXPECT_EQ(g_log, (Log{"p.OnEnable", "c.OnEnable", "p.Update", "c.Update", "p.LateUpdate",
                          "c.LateUpdate"}));
}

// A component that creates another during Update: the newcomer wakes at once and joins the
// per-frame passes from the next frame.
struct Spawner : sw::Component {
    // Limits the spawning to one object, so the log holds a single newcomer.
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        spawned = true;
        sw::GameObject::Create("New")->AddComponent<Recorder>("n");
    }
};

TEST_F(Lifecycle, ObjectCreatedDuringUpdateJoinsFromNextFrame) {
    sw::GameObject::Create("S")->AddComponent<Spawner>();
    engine.Step(kDt);
    // The rest of the frame passes the newcomer by: no LateUpdate, although that pass comes after
    // the Update that created it.
    EXPECT_EQ(g_log, (Log{"n.Awake", "n.OnEnable"}));
    engine.Step(kDt);
    EXPECT_EQ(g_log, (Log{"n.Awake", "n.OnEnable", "n.Start", "n.Update", "n.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyActsAtEndOfFrameAndDestroysChildrenOnce) {
    auto* parent = sw::GameObject::Create("P");
    auto* child = sw::GameObject::Create("C", parent->transform());
    parent->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    engine.Step(kDt);
    // Refs, unlike the raw pointers, can still be asked after the objects are gone.
    sw::Ref<sw::GameObject> parentRef(parent);
    sw::Ref<Recorder> childRec(child->GetComponent<Recorder>());
    g_log.clear();

    sw::Destroy(parent);
    sw::Destroy(parent);  // asking twice destroys once
    EXPECT_TRUE(parentRef) << "still alive until the end of the frame";
    engine.Step(kDt);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRec);
    // The doomed objects get one more full frame. Then both are disabled before either is
    // destroyed, the parent first each time; the child isn't destroyed a second time for having
    // its own place in the hierarchy.
    EXPECT_EQ(g_log, (Log{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                          "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    engine.Step(kDt);
    // The eight entries above stay the last ones: nothing is destroyed again or updated
    // afterwards.
    EXPECT_EQ(g_log.size(), 8u);
}

TEST_F(Lifecycle, DestroyImmediateActsAtOnceAndRefsReadNull) {
    auto* go = sw::GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>("a");
    sw::Ref<Recorder> ref(r);
    EXPECT_EQ(ref.Get(), r);
    sw::DestroyImmediate(go);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    // OnDisable and OnDestroy match the Awake and OnEnable that ran. There is no Start, as no
    // frame was stepped.
    EXPECT_EQ(g_log, (Log{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
    // The component died while its Start was still due, and the next frame has to cope with that.
    engine.Step(kDt);
}

TEST_F(Lifecycle, RefDoesNotResolveToAnObjectReusingTheSlot) {
    auto* a = sw::GameObject::Create("A");
    sw::Ref<sw::GameObject> ref(a);
    sw::DestroyImmediate(a);
    auto* b = sw::GameObject::Create("B");  // likely reuses the freed slot
    // Even with B in the same slot, the old reference must read as null, so a slot alone can't be
    // what identifies an object.
    EXPECT_FALSE(ref);
    EXPECT_TRUE(sw::Ref<sw::GameObject>(b));
}

// Enough objects to fill several chunks of the object table, with slots freed and reused
// across their boundaries.
TEST_F(Lifecycle, RefsResolveAcrossTheObjectTablesChunks) {
    const size_t liveBefore = sw::Object::LiveCount();
    std::vector<sw::GameObject*> objects;
    std::vector<sw::Ref<sw::GameObject>> refs;
    for (int i = 0; i < 10000; ++i) {
        objects.push_back(sw::GameObject::Create("A"));
        refs.emplace_back(objects.back());
    }
    // Frees the even positions, 5000 objects, leaving holes all through the table. Their raw
    // pointers dangle from here on and aren't used again.
    for (size_t i = 0; i < objects.size(); i += 2) sw::DestroyImmediate(objects[i]);
    std::vector<sw::Ref<sw::GameObject>> reused;
    for (int i = 0; i < 5000; ++i) reused.emplace_back(sw::GameObject::Create("B"));
    // Odd positions must still give the original object and even ones null, whichever new object
    // now sits in the slot.
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(refs[i].Get(), i % 2 ? objects[i] : nullptr) << i;
    for (const auto& r : reused) EXPECT_EQ(r->name(), "B");
    // Each object is itself and its transform.
    EXPECT_EQ(sw::Object::LiveCount(), liveBefore + 2 * 10000);
}

TEST_F(Lifecycle, DestroyingAComponentOnlyRemovesThatComponent) {
    auto* go = sw::GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>("a");
    go->AddComponent<Recorder>("b");
    engine.Step(kDt);
    g_log.clear();
    // Destroying a component waits for the end of the frame too, so "a" still gets its updates in
    // the next step.
    sw::Destroy(r);
    engine.Step(kDt);
    EXPECT_EQ(g_log, (Log{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable",
                          "a.OnDestroy"}));
    EXPECT_EQ(go->GetComponent<Recorder>()->id, "b");
}

TEST_F(Lifecycle, LifetimeCallbacksRunOnceAfterOnDestroy) {
    auto* go = sw::GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>("a");
    int calls = 0;
    r->AddLifetimeCallback([&] {
        ++calls;
        g_log.push_back("callback");
    });
    sw::DestroyImmediate(go);
    EXPECT_EQ(calls, 1);
    // The callback's entry comes last, behind the OnDestroy that DestroyImmediate triggered.
    EXPECT_EQ(g_log.back(), "callback");
}

TEST_F(Lifecycle, ComponentQueriesWalkDepthFirstInChildOrder) {
    auto* root = sw::GameObject::Create("Root");
    auto* a = sw::GameObject::Create("A", root->transform());
    auto* a1 = sw::GameObject::Create("A1", a->transform());
    auto* b = sw::GameObject::Create("B", root->transform());
    root->AddComponent<Recorder>("root");
    a->AddComponent<Recorder>("a");
    a1->AddComponent<Recorder>("a1");
    b->AddComponent<Recorder>("b");
    // The tree is Root with children A and B, and A1 below A. Switching B off makes it the one
    // object that the inactive flag decides about.
    b->SetActive(false);

    auto ids = [](const std::vector<Recorder*>& v) {
        Log out;
        for (auto* r : v) out.push_back(r->id);
        return out;
    };
    EXPECT_EQ(ids(root->GetComponentsInChildren<Recorder>(false)), (Log{"root", "a", "a1"}));
    EXPECT_EQ(ids(root->GetComponentsInChildren<Recorder>(true)), (Log{"root", "a", "a1", "b"}));
    // The search begins with the object itself, which is inactive and therefore skipped.
    EXPECT_EQ(b->GetComponentInChildren<Recorder>(false), nullptr);
    // The search upwards also begins with the object itself, so it finds "a1" and not "a".
    EXPECT_EQ(a1->GetComponentInParent<Recorder>()->id, "a1");
    EXPECT_EQ(engine.scenes().FindObjectOfType<Recorder>()->id, "root");
    a->SetActive(false);
    // A1 is still active by its own flag but is left out, because A above it is inactive; that
    // leaves the root.
    EXPECT_EQ(ids(engine.scenes().FindObjectsOfType<Recorder>(false)), (Log{"root"}));
}

TEST_F(Lifecycle, DontDestroyOnLoadSurvivesSingleSceneLoad) {
    auto* keep = sw::GameObject::Create("Keep");
    auto* lose = sw::GameObject::Create("Lose");
    sw::DontDestroyOnLoad(keep);
    sw::Ref<sw::GameObject> keepRef(keep), loseRef(lose);
    // The object moves to the persistent scene at once, which keeps it out of the Single load that
    // clears the others.
    EXPECT_EQ(keep->scene(), engine.scenes().PersistentScene());
    sw::test::AssetFolder assets;
    assets.Write("scenes/Next.json", R"({"objects":[{"name":"Fresh"}]})");
    engine.scenes().SetBuildList({});  // an empty build list accepts any scene on disk
    ASSERT_NE(engine.scenes().LoadScene("Next", sw::LoadSceneMode::Single), nullptr);
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(loseRef);
}

TEST_F(Lifecycle, TimeScaleScalesDeltaAndZeroPauses) {
    engine.clock().timeScale = 0.5f;
    engine.Step(0.1f);
    // 0.1 seconds at scale 0.5 give 0.05 scaled, while the unscaled delta ignores the factor.
    EXPECT_FLOAT_EQ(sw::Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(sw::Time::unscaledDeltaTime(), 0.1f);
    // The static setter must reach the same clock as engine.clock() above.
    sw::Time::SetTimeScale(0.0f);
    engine.Step(0.1f);
    EXPECT_FLOAT_EQ(sw::Time::deltaTime(), 0.0f);
    // The paused step adds nothing to scaled time, but unscaled time grows to 0.2.
    EXPECT_FLOAT_EQ(sw::Time::time(), 0.05f);
    EXPECT_NEAR(sw::Time::unscaledTime(), 0.2f, 1e-6);
}

}  // namespace

namespace {

TEST(EngineHooks, AHookMayAddAndRemoveHooksWhileItRuns) {
    sw::Engine engine;
    std::vector<int> calls;
    sw::Engine::HookToken second = 0;
    sw::Engine::HookToken first = 0;
    first = engine.AddHook(sw::FramePhase::FrameStart, [&] {
        calls.push_back(1);
        // Zero means not added yet, so the additions happen a single time.
        if (!second) {
            // Enough additions to force any contiguous storage to move.
            for (int i = 0; i < 64; ++i) engine.AddHook(sw::FramePhase::FrameStart, [] {});
            second = engine.AddHook(sw::FramePhase::FrameStart, [&] { calls.push_back(2); });
        }
        // Removes the hook that is running. The next step must not call it again.
        engine.RemoveHook(first);
    });
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    // The first step gives 1 and then 2, since a hook appended during the phase still runs in it;
    // the second step gives the remaining 2. Event listeners differ here: one added during Invoke
    // waits for the next call.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST(EngineHooks, APhaseRunsItsHooksByOrderThenByAddition) {
    sw::Engine engine;
    std::vector<std::string> calls;
    // The hook outlives this call, so it holds its own copy of the name pointer and refers only to
    // the vector outside.
    const auto add = [&](const char* name, sw::HookOrder order) {
        engine.AddHook(
            sw::FramePhase::Input, [&calls, name] { calls.emplace_back(name); }, order);
    };
    add("dispatch", sw::HookOrder::InputDispatch);
    add("plain", sw::HookOrder::Default);
    add("read", sw::HookOrder::InputRead);
    add("plain2", sw::HookOrder::Default);
    engine.Step(1.0f / 60.0f);
    // InputRead sorts before Default and Default before InputDispatch; the two plain hooks tie and
    // keep the order in which they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"read", "plain", "plain2", "dispatch"}));
}

TEST(EngineHooks, AnEarlierHookAddedWhileItsPhaseRunsTakesItsPlaceNextFrame) {
    sw::Engine engine;
    std::vector<int> calls;
    bool added = false;
    engine.AddHook(sw::FramePhase::Input, [&] {
        calls.push_back(2);
        if (added) return;
        added = true;
        engine.AddHook(
            sw::FramePhase::Input, [&] { calls.push_back(1); }, sw::HookOrder::InputRead);
    });
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    // The first step gives 2 and then 1: the new hook still runs, but after the one that added it.
    // In the second step it has its sorted place, so 1 comes before 2.
    EXPECT_EQ(calls, (std::vector<int>{2, 1, 1, 2}));
}

}  // namespace
