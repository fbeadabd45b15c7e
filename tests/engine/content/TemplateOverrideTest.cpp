/*
 * Checks that a scene can change component fields inside one instance of a template, and that a
 * bad override fails the whole load with a telling message. The fixture writes a Rig template into
 * an asset folder, and Load wraps a list of objects into a scene and loads it. The tests then read
 * the resulting components, or the captured log when no scene comes back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "support/AssetFolder.h"

namespace {

// A template whose camera follows an object of its own until a scene wires it elsewhere.
class TemplateOverride : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("prefabs/Rig.json", R"({"name":"Rig","children":[
            {"name":"Cam","components":[{"type":"VirtualCamera","Priority":5,"Follow":"Anchor"}]},
            {"name":"Anchor"}]})");
    }
    // Takes the objects as comma-separated JSON without the outer brackets; a failed load comes
    // back as null.
    sw::Scene* Load(const std::string& objects) {
        assets.Write("scenes/Level.json", "{\"objects\":[" + objects + "]}");
        return engine.scenes().LoadScene("Level", sw::LoadSceneMode::Single);
    }
    // Declared ahead of the engine, so it is constructed first and destroyed last.
    sw::test::AssetFolder assets;
    sw::Engine engine;
};

TEST_F(TemplateOverride, SetsFieldsInsideAnInstanceWithTheScenesReferences) {
    sw::Scene* scene = Load(R"({"name":"Player","children":[{"name":"Head"}]},
        {"template":"Rig","name":"Rig","overrides":[
            {"path":"Cam","type":"VirtualCamera","Follow":"Player/Head","Priority":20}]},
        {"template":"Rig","name":"Untouched"})");
    ASSERT_NE(scene, nullptr);
    // Roots keep the order of the list: 0 is Player, 1 the overridden Rig, 2 the untouched one.
    auto* cam = scene->roots()[1]->transform()->Find("Cam")->GetComponent<sw::VirtualCamera>();
    EXPECT_EQ(cam->Priority, 20);
    // Player/Head lies outside the template, so an override's reference has to be looked up in the
    // scene.
    EXPECT_EQ(cam->Follow.Get(), scene->roots()[0]->transform()->Find("Head"));
    auto* other = scene->roots()[2]->transform()->Find("Cam")->GetComponent<sw::VirtualCamera>();
    EXPECT_EQ(other->Priority, 5);
    EXPECT_EQ(other->Follow.Get(), scene->roots()[2]->transform()->Find("Anchor"));
}

TEST_F(TemplateOverride, ErrorsNameWhatIsMissing) {
    struct Case {
        const char* objects;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"name":"A","overrides":[]})", "\"overrides\" belong to a template instance"},
        {R"({"template":"Rig","overrides":[{"path":"Nope","type":"VirtualCamera"}]})",
         "/objects/0/overrides/0/path: no object at \"Nope\" in the template"},
        {R"({"template":"Rig","overrides":[{"path":"Anchor","type":"VirtualCamera"}]})",
         "no VirtualCamera at \"Anchor\" in the template"},
        {R"({"template":"Rig","overrides":[{"path":"Cam","type":"VirtualCamera","Pri":1}]})",
         "Pri"},
        {R"({"template":"Rig","overrides":[{"path":"Cam","type":"VirtualCamera","Follow":"X"}]})",
         "no object at \"X\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        // Opened anew before each load, so that Records()[0] belongs to the case at hand.
        sw::LogCapture log;
        EXPECT_EQ(Load(c.objects), nullptr);
        ASSERT_FALSE(log.Records().empty());
        EXPECT_NE(log.Records()[0].text.find(c.expected), std::string::npos)
            << log.Records()[0].text;
    }
}

}  // namespace
