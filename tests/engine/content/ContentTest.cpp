/*
 * Loads JSON assets through the engine and checks the objects they become, or the error a broken
 * file leaves in the log. The fixture writes a scene, nested templates and a settings file, and
 * the scene and templates refer to each other by name. Sample is the component those files fill
 * in. Its instances share g_awakes, which shows how many woke and so whether a failed load left
 * anything running. The failing scenes form a table that runs through one parameterized test.
 */
#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "support/AssetFolder.h"

namespace content_test {

enum class Flavour { Sweet, Sour };

struct Row {
    std::string Id;
    int Price = 0;
    static void Reflect(sw::Fields<Row>& f) { f.Field("Id", &Row::Id).Field("Price", &Row::Price); }
};

}  // namespace content_test

// Stands outside the namespace, hence the qualified names. The error for an unknown value lists
// the names in this order: Sweet, Sour.
SW_ENUM_NAMES(content_test::Flavour, {"Sweet", content_test::Flavour::Sweet},
              {"Sour", content_test::Flavour::Sour})

namespace content_test {

int g_awakes = 0;

// One field of every kind.
class Sample : public sw::Component {
    SW_COMPONENT(Sample)
public:
    bool On = false;
    int Count = 0;
    float Speed = 0;
    std::string Label;
    glm::vec3 Offset{0};
    glm::quat Turn{1, 0, 0, 0};
    sw::Color Tint;
    Flavour Taste = Flavour::Sweet;
    std::vector<int> Numbers;
    std::vector<Row> Rows;
    sw::Ref<sw::Transform> Target;
    sw::Ref<Sample> Peer;
    sw::Ref<sw::GameObject> Object;
    sw::TemplateRef Spawn;
    // Left out of Reflect, so JSON cannot set it; only Awake does.
    bool targetSeenInAwake = false;

    void Awake() override {
        ++g_awakes;
        // Keeps what Awake saw, since a check after loading could not tell a reference bound
        // before Awake from one bound later.
        targetSeenInAwake = static_cast<bool>(Target);
    }

    // Ties each JSON key to a member. A key not named here is an error, as the unknownField case
    // shows with "Cuont".
    static void Reflect(sw::Fields<Sample>& f) {
        f.Field("On", &Sample::On)
            .Field("Count", &Sample::Count)
            .Field("Speed", &Sample::Speed)
            .Field("Label", &Sample::Label)
            .Field("Offset", &Sample::Offset)
            .Field("Turn", &Sample::Turn)
            .Field("Tint", &Sample::Tint)
            .Field("Taste", &Sample::Taste)
            .Field("Numbers", &Sample::Numbers)
            .Field("Rows", &Sample::Rows)
            .Field("Target", &Sample::Target)
            .Field("Peer", &Sample::Peer)
            .Field("Object", &Sample::Object)
            .Field("Spawn", &Sample::Spawn);
    }
};
SW_REGISTER_COMPONENT(Sample)

struct Shop {
    std::vector<Row> Items;
    Flavour Default = Flavour::Sweet;
    // Shop is not a component and is not registered: the caller names the type in Settings<Shop>,
    // and Reflect supplies the keys.
    static void Reflect(sw::Fields<Shop>& f) {
        f.Field("Items", &Shop::Items).Field("Default", &Shop::Default);
    }
};

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_awakes = 0;
        assets.Write("prefabs/Leaf.json", R"({"name":"Leaf","tag":"Food","layer":10,
            "position":[0,1,0],"components":[{"type":"Sample","Count":1,"Target":"."}]})");
        // Paths inside a template start below its root, so Branch/L1 leaves out the name Tree. L2
        // is inactive, so its Sample must not wake.
        assets.Write("prefabs/Tree.json", R"({"name":"Tree","children":[
            {"name":"Branch","children":[{"template":"Leaf","name":"L1"}]},
            {"template":"Leaf","name":"L2","position":[2,0,0],"active":false}],
            "components":[{"type":"Sample","Target":"Branch/L1","Peer":"Branch/L1","Spawn":"Leaf"}]})");
        // A path in a scene starts with the name of a root object, as in Player/Root, while #p
        // looks up an id. Object names World, which comes later in the file, so a reference may
        // point ahead of the object that holds it. The escapes in Label spell the text that the
        // test compares.
        assets.Write("scenes/Level.json", R"({"objects":[
            {"name":"Player","id":"p","components":[{"type":"Sample","On":true,"Count":3,"Speed":2.5,
              "Label":"\u4e09\u660e\u6cbb","Offset":[1,2,3],"Turn":[0,90,0],"Tint":"#FF000080",
              "Taste":"Sour","Numbers":[1,2],"Rows":[{"Id":"A","Price":5}],
              "Target":"Player/Root","Peer":"#p","Object":"World"}],
             "children":[{"name":"Root"}]},
            {"name":"World","template":"Tree"}]})");
        // Ends before the value of "name"; the brokenTemplateField case refers to it.
        assets.Write("prefabs/Cracked.json", R"({"name":)");
        assets.Write("settings/Shop.json",
                     R"({"Items":[{"Id":"BREAD_01","Price":0}],"Default":"Sour"})");
    }
    // Members are destroyed in reverse order, so the engine goes before the folder its assets come
    // from.
    sw::test::AssetFolder assets;
    sw::Engine engine;
};

TEST_F(ContentTest, SceneFieldsOfEveryKindAndReferencesResolveBeforeAwake) {
    sw::Scene* scene = engine.scenes().LoadScene("Level", sw::LoadSceneMode::Single);
    ASSERT_NE(scene, nullptr);
    auto* player = scene->roots()[0].get();
    auto* s = player->GetComponent<Sample>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->On);
    EXPECT_EQ(s->Count, 3);
    EXPECT_FLOAT_EQ(s->Speed, 2.5f);
    EXPECT_EQ(s->Label, "三明治");
    EXPECT_EQ(s->Offset, glm::vec3(1, 2, 3));
    // 90 degrees about y carry +z to +x.
    EXPECT_NEAR((s->Turn * glm::vec3(0, 0, 1)).x, 1.0f, 1e-5f);
    // The last two hex digits are alpha: 0x80 is 128 of 255.
    EXPECT_NEAR(s->Tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(s->Taste, Flavour::Sour);
    EXPECT_EQ(s->Numbers, (std::vector<int>{1, 2}));
    ASSERT_EQ(s->Rows.size(), 1u);
    EXPECT_EQ(s->Rows[0].Price, 5);
    EXPECT_EQ(s->Target.Get(), player->transform()->Find("Root"));
    EXPECT_EQ(s->Peer.Get(), s);
    EXPECT_EQ(s->Object->name(), "World");
    EXPECT_TRUE(s->targetSeenInAwake);
    // The three are the Samples on Player, on World and on L1. Spawn only refers to Leaf; holding
    // it creates no object that could wake.
    EXPECT_EQ(g_awakes, 3) << "the inactive template instance L2 has not woken";
}

TEST_F(ContentTest, TemplatesNestAndKeepTheirOwnReferenceScope) {
    auto* parent = sw::GameObject::Create("Parent");
    sw::GameObject* tree = sw::Instantiate("Tree", parent->transform());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->transform()->parent(), parent->transform());
    auto* leaf1 = tree->transform()->Find("Branch/L1");
    ASSERT_NE(leaf1, nullptr);
    EXPECT_EQ(leaf1->gameObject()->tag(), "Food");
    EXPECT_EQ(leaf1->gameObject()->layer(), 10);
    // L1 gives no position, so Leaf's own (0, 1, 0) stays; L2 below replaces it with (2, 0, 0).
    EXPECT_EQ(leaf1->localPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(leaf1->GetComponent<Sample>()->Target.Get(), leaf1) << "'.' is the template root";
    auto* rootSample = tree->GetComponent<Sample>();
    EXPECT_EQ(rootSample->Peer.Get(), leaf1->GetComponent<Sample>());
    EXPECT_FALSE(tree->transform()->Find("L2")->gameObject()->activeSelf());
    EXPECT_EQ(tree->transform()->Find("L2")->localPosition(), glm::vec3(2, 0, 0));
    sw::GameObject* spawned = rootSample->Spawn.Instantiate(tree->transform());
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->name(), "Leaf");
}

TEST_F(ContentTest, SettingsAssetsLoadOnceByName) {
    const Shop* shop = sw::Content::Settings<Shop>("Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Items[0].Id, "BREAD_01");
    EXPECT_EQ(shop->Default, Flavour::Sour);
    // Compares addresses: the second call must hand back the object already loaded, not a copy.
    EXPECT_EQ(sw::Content::Settings<Shop>("Shop"), shop);
}

struct ErrorCase {
    // Becomes the suffix of the gtest name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* scene;     // scene text written as scenes/Bad.json ("" for none)
    const char* expected;  // substring of the error
};

// Inherits the fixture, so the templates it writes are there for the cases that refer to them.
class ContentErrors : public ContentTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ContentErrors, NameTheFileAndJsonPathAndBuildNothing) {
    const ErrorCase& c = GetParam();
    // An empty text writes no file, which is how the missing case gets its "file not found".
    if (*c.scene) assets.Write("scenes/Bad.json", c.scene);
    sw::LogCapture log;
    const int awakesBefore = g_awakes;
    EXPECT_EQ(engine.scenes().LoadScene("Bad", sw::LoadSceneMode::Additive), nullptr);
    // A load that reported the same fault twice, or added a warning, would fail here. ASSERT also
    // stops the test before Records()[0] is read from an empty list.
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].level, sw::LogLevel::Error);
    EXPECT_NE(log.Records()[0].text.find(c.expected), std::string::npos) << log.Records()[0].text;
    EXPECT_EQ(engine.scenes().GetSceneByName("Bad"), nullptr);
    EXPECT_EQ(g_awakes, awakesBefore) << "no half-built scene wakes";
}

// Each expected text is matched as a substring, so some rows leave out the file name. Number
// limits differ by kind: 1e400 does not fit a double and is refused with a line and column, even
// under a "comment" key. 1e39 fits a double but not a float, and 2147483648 is one above the
// largest int, so these are reported with the field's range. Columns count from 1: in
// numberBeyondDouble 52 characters come before the number, hence column 53.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrors,
    ::testing::Values(
        ErrorCase{"missing", "", "scenes/Bad.json: file not found"},
        ErrorCase{"malformed", R"({"objects":[)", "scenes/Bad.json: /objects/0: malformed JSON"},
        ErrorCase{"unknownType", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
                  "scenes/Bad.json: /objects/0/components/0/type: unknown component type \"Nope\""},
        ErrorCase{
            "wrongKind", R"({"objects":[{"components":[{"type":"Sample","Count":"three"}]}]})",
            "scenes/Bad.json: /objects/0/components/0/Count: expected an integer, got a string"},
        ErrorCase{"unknownField", R"({"objects":[{"components":[{"type":"Sample","Cuont":3}]}]})",
                  "/objects/0/components/0/Cuont: unknown field \"Cuont\" of Sample"},
        ErrorCase{
            "badEnum", R"({"objects":[{"components":[{"type":"Sample","Taste":"Salty"}]}]})",
            "/objects/0/components/0/Taste: unknown value \"Salty\" (expected one of Sweet, Sour)"},
        ErrorCase{
            "dangling",
            R"({"objects":[{"name":"A","components":[{"type":"Sample","Target":"A/Nope"}]}]})",
            "/objects/0/components/0/Target: no object at \"A/Nope\""},
        ErrorCase{"wrongComponent",
                  R"({"objects":[{"name":"A"},{"components":[{"type":"Sample","Peer":"A"}]}]})",
                  "/objects/1/components/0/Peer: \"A\" lacks the component"},
        ErrorCase{"missingTemplate", R"({"objects":[{"template":"Ghost"}]})",
                  "/objects/0/template: cannot load template \"Ghost\""},
        ErrorCase{"badTemplateField",
                  R"({"objects":[{"components":[{"type":"Sample","Spawn":"Ghost"}]}]})",
                  "/objects/0/components/0/Spawn: cannot load template \"Ghost\": "
                  "prefabs/Ghost.json: file not "
                  "found"},
        ErrorCase{"brokenTemplateField",
                  R"({"objects":[{"components":[{"type":"Sample","Spawn":"Cracked"}]}]})",
                  "scenes/Bad.json: /objects/0/components/0/Spawn: cannot load template "
                  "\"Cracked\": prefabs/Cracked.json: /name: malformed JSON at line 1, column 9"},
        ErrorCase{"escapingName", R"({"objects":[{"template":"../../etc/passwd"}]})",
                  "not a valid asset name"},
        ErrorCase{"unknownObjectKey", R"({"objects":[{"nmae":"A"}]})",
                  "/objects/0/nmae: unknown key \"nmae\" of an object"},
        ErrorCase{"numberBeyondDouble",
                  R"({"objects":[{"components":[{"type":"Sample","Speed":1e400}]}]})",
                  "scenes/Bad.json: /objects/0/components/0/Speed: line 1, column 53: the "
                  "number 1e400 is too large"},
        ErrorCase{"numberBeyondDoubleInAComment", R"({"objects":[],"comment":[-1e999]})",
                  "scenes/Bad.json: /comment/0: line 1, column 26: the number -1e999"},
        ErrorCase{"intBeyond32Bits",
                  R"({"objects":[{"components":[{"type":"Sample","Count":2147483648}]}]})",
                  "/objects/0/components/0/Count: expected an integer from -2147483648 to "
                  "2147483647, got 2147483648"},
        ErrorCase{"intBelow32Bits", R"({"objects":[{"layer":-2147483649}]})",
                  "/objects/0/layer: expected an integer from -2147483648 to 2147483647, got "
                  "-2147483649"},
        ErrorCase{
            "intInAListBeyond32Bits",
            R"({"objects":[{"components":[{"type":"Sample","Numbers":[1,18446744073709551615]}]}]})",
            "/Numbers/1: expected an integer from -2147483648 to 2147483647, got "
            "18446744073709551615"},
        ErrorCase{"floatBeyond32Bits",
                  R"({"objects":[{"components":[{"type":"Sample","Offset":[0,1e39,0]}]}]})",
                  "/Offset/1: expected a number within the range of a 32-bit float, got 1e+39"},
        ErrorCase{
            "enumBeyond64Bits",
            R"({"objects":[{"components":[{"type":"Sample","Taste":18446744073709551615}]}]})",
            "/Taste: no enumeration member has the value 18446744073709551615"}),
    [](const ::testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.name); });

// Each level of "children" is three JSON levels; past the limit the reader stops with an
// error instead of recursing until the stack runs out.
std::string NestedChildren(int depth) {
    // Depth 1 gives {"objects":[{"children":[]}]}, and each further level puts one more object
    // inside the innermost list.
    std::string text = R"({"objects":[)";
    for (int i = 0; i < depth; ++i) text += R"({"children":[)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

TEST_F(ContentTest, DeeplyNestedContentIsAnErrorNotACrash) {
    assets.Write("scenes/Deep.json", NestedChildren(20000));
    sw::LogCapture log;
    EXPECT_EQ(engine.scenes().LoadScene("Deep", sw::LoadSceneMode::Additive), nullptr);
    ASSERT_EQ(log.Records().size(), 1u);
    // Only the start of the path is checked, and a failure prints only 200 characters, because the
    // path repeats /children/0 as it goes down.
    EXPECT_NE(log.Records()[0].text.find("scenes/Deep.json: /objects/0/children/0/children/0/"),
              std::string::npos)
        << log.Records()[0].text.substr(0, 200);
    EXPECT_NE(log.Records()[0].text.find("nested more than 100 levels deep"), std::string::npos);

    // Reuses the name, so this load must read the new text and not remember the earlier failure.
    assets.Write("scenes/Deep.json", NestedChildren(32));
    EXPECT_NE(engine.scenes().LoadScene("Deep", sw::LoadSceneMode::Additive), nullptr)
        << "a hierarchy 32 objects deep is within the limit";
}

TEST_F(ContentTest, ErrorsInsideATemplateNameTheTemplateFile) {
    // Speed is a float field but gets a list. The path starts at /components, since the template's
    // root object is the root of its file.
    assets.Write("prefabs/Broken.json", R"({"components":[{"type":"Sample","Speed":[1]}]})");
    sw::LogCapture log;
    EXPECT_EQ(sw::Instantiate("Broken"), nullptr);
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_NE(
        log.Records()[0].text.find("prefabs/Broken.json: /components/0/Speed: expected a number"),
        std::string::npos)
        << log.Records()[0].text;
}

TEST_F(ContentTest, MalformedSettingsAssetIsAnErrorAndNull) {
    assets.Write("settings/BadShop.json", R"({"Items":[{"Id":7}]})");
    sw::LogCapture log;
    // A bad entry anywhere gives null rather than a half-filled Shop, so callers have to check the
    // pointer.
    EXPECT_EQ(sw::Content::Settings<Shop>("BadShop"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Error,
                                      "settings/BadShop.json: /Items/0/Id: expected a string"));
}

}  // namespace content_test
