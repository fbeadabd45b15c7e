/*
 * Checks how a component type with a single instance is found, kept and dropped across scene
 * loads. Small probe components count how often they wake, and scenes written as JSON into a test
 * asset folder put them in place. The instance outlives scene changes by living in the persistent
 * scene, a later one gives way by destroying its own object, and a lookup that finds none logs an
 * error and returns null. Destroyed objects go only when a frame is stepped, so the tests step the
 * engine before they look for what is left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/flow/SceneSingleton.h"
#include "support/AssetFolder.h"

// Global names: the missing-instance message carries the full type name.
class SingletonProbe : public SceneSingleton<SingletonProbe> {
    SW_COMPONENT(SingletonProbe)
public:
    int awakes = 0;
    // This override replaces the base version, so the singleton's own wake-up work has to be
    // called by hand. The counter belongs to the object, which lets a test see whether one
    // instance woke twice.
    void Awake() override {
        SceneSingleton::Awake();
        ++awakes;
    }
};
// Registration is what lets the scene JSON name the type in its "type" field.
SW_REGISTER_COMPONENT(SingletonProbe)

class SingletonNeighbour : public sw::Component {
    SW_COMPONENT(SingletonNeighbour)
public:
    // Static because the scene loader creates the object and the test holds no pointer to it. It
    // outlives a test, so SetUp sets it back to 0.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};
SW_REGISTER_COMPONENT(SingletonNeighbour)

class AbsentSingleton : public SceneSingleton<AbsentSingleton> {};

namespace {

constexpr float kDt = 1.0f / 60.0f;
const char* const kMissingProbe = "No GameObject has SingletonProbe attached";

class SceneSingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("scenes/Loading.json",
                     R"({"objects":[{"name":"Manager","components":[{"type":"SingletonProbe"}]},
                                    {"name":"Next","components":[{"type":"SingletonNeighbour"}]}]})");
        assets.Write("scenes/Main.json", R"({"objects":[{"name":"MainRoot"}]})");
        assets.Write("scenes/Main2.json",
                     R"({"objects":[{"name":"Late","components":[{"type":"SingletonProbe"}]}]})");
        SingletonNeighbour::awakes = 0;
    }
    // Declared before the engine, so the folder is still there while the engine is torn down.
    sw::test::AssetFolder assets;
    sw::Engine engine;
};

TEST_F(SceneSingletonTest, FoundOnFirstUseAndSurvivesSceneChanges) {
    ASSERT_NE(engine.scenes().LoadScene("Loading"), nullptr);
    SingletonProbe* first = SingletonProbe::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "Manager");
    // The object has left the scene it was loaded with, which is why loading Main below does not
    // take it along.
    EXPECT_EQ(first->gameObject()->scene(), engine.scenes().PersistentScene());
    // The neighbour is the root right after Manager. Moving Manager out while the scene wakes its
    // roots must not make the loop skip the next one.
    EXPECT_EQ(SingletonNeighbour::awakes, 1) << "the root after the singleton still wakes";

    ASSERT_NE(engine.scenes().LoadScene("Main"), nullptr);
    engine.Step(kDt);
    EXPECT_EQ(SingletonProbe::Instance(), first);
    EXPECT_EQ(first->awakes, 1);
}

TEST_F(SceneSingletonTest, ALaterComponentDestroysItsOwnObject) {
    ASSERT_NE(engine.scenes().LoadScene("Loading"), nullptr);
    SingletonProbe* first = SingletonProbe::Instance();
    // Additive loading leaves the scenes already present in place, so the probe in Main2 wakes
    // beside an existing instance.
    ASSERT_NE(engine.scenes().LoadScene("Main2", sw::LoadSceneMode::Additive), nullptr);
    auto* manual = sw::GameObject::Create("Manual")->AddComponent<SingletonProbe>();
    EXPECT_EQ(SingletonProbe::Instance(), first);
    engine.Step(kDt);
    // The whole object goes, not just its component, which leaves Main2 without a root.
    EXPECT_EQ(engine.scenes().GetSceneByName("Main2")->rootCount(), 0);
    EXPECT_EQ(SingletonProbe::Instance(), first);
    EXPECT_EQ(sw::Scenes().FindObjectsOfType<SingletonProbe>().size(), 1u);
    (void)manual;
}

TEST_F(SceneSingletonTest, MissingInstanceIsLoggedAndNull) {
    sw::LogCapture cap;
    EXPECT_EQ(SingletonProbe::Instance(), nullptr);
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Error, kMissingProbe));
    EXPECT_EQ(AbsentSingleton::Instance(), nullptr);
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Error, "No GameObject has AbsentSingleton attached"));

    // An inactive one is not found.
    auto* go = sw::GameObject::Create("Off");
    // Switched off before the component is added, so the probe does not wake and cannot claim the
    // place by itself.
    go->SetActive(false);
    go->AddComponent<SingletonProbe>();
    EXPECT_EQ(SingletonProbe::Instance(), nullptr);
}

TEST_F(SceneSingletonTest, DestroyInstanceForgetsItAndDestroysItsObject) {
    ASSERT_NE(engine.scenes().LoadScene("Loading"), nullptr);
    SingletonProbe* first = SingletonProbe::Instance();
    // A Ref reads as false once its object is gone, which a raw pointer could not tell.
    sw::Ref<sw::GameObject> object = first->gameObject();
    // The object itself stays until the frame ends, so the lookup below runs while it still exists
    // and must pass it over.
    SingletonProbe::DestroyInstance();
    sw::LogCapture cap;
    EXPECT_EQ(SingletonProbe::Instance(), nullptr) << "the dying instance is not found again";
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Error, kMissingProbe));
    engine.Step(kDt);
    EXPECT_FALSE(object);
    SingletonProbe::DestroyInstance();  // none: nothing happens

    // A new one becomes the instance.
    auto* next = sw::GameObject::Create("Again")->AddComponent<SingletonProbe>();
    EXPECT_EQ(SingletonProbe::Instance(), next);
}

TEST_F(SceneSingletonTest, InstanceOfADestroyedEngineReadsAsNull) {
    {
        // A second engine beside the fixture's. Its end takes the probe with it, and the lookup
        // afterwards must not return a pointer to the freed component.
        sw::Engine other;
        sw::GameObject::Create("M")->AddComponent<SingletonProbe>();
        EXPECT_NE(SingletonProbe::Instance(), nullptr);
    }
    sw::LogCapture cap;
    EXPECT_EQ(SingletonProbe::Instance(), nullptr);
}

}  // namespace
