/*
 * Covers materials from their JSON files to the renderers, images and animations that use them.
 * MaterialLibrary hands out one shared object per name within an engine, and a component that asks
 * for material() swaps its slot to a private copy, so edits through it leave the shared object
 * unchanged. Most tests therefore compare pointers as well as values. The error cases check that a
 * bad file is reported with its path and the position inside the JSON.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Image.h"
#include "support/AssetFolder.h"

namespace {

using sw::Color;
using sw::Material;
using sw::MaterialLibrary;

TEST(Material, PropertiesExistOnceDeclaredOrSet) {
    Material m("Dial", "RouletteDial");
    EXPECT_FALSE(m.HasProperty("_RangeCenter"));
    // Reading a property that was never set is allowed and gives zero or a clear colour.
    // HasProperty is the way to tell that apart from a stored zero.
    EXPECT_EQ(m.GetFloat("_RangeCenter"), 0.0f);
    EXPECT_EQ(m.GetColor("_ADDColor"), Color::Clear());

    m.SetFloat("_RangeCenter", 0.3f);
    m.SetColor("_ADDColor", {1, 1, 1, 0.5f});
    m.SetVector("_Offset", {1, 2, 3, 4});
    // Without a name, SetColor writes the "_Color" property. That makes it the fourth entry
    // counted below, next to _RangeCenter, _ADDColor and _Offset.
    m.SetColor({0.2f, 0.4f, 0.6f, 1});
    EXPECT_TRUE(m.HasProperty("_RangeCenter"));
    EXPECT_TRUE(m.HasProperty("_ADDColor"));
    EXPECT_EQ(m.GetFloat("_RangeCenter"), 0.3f);
    EXPECT_EQ(m.GetColor("_ADDColor"), Color(1, 1, 1, 0.5f));
    EXPECT_EQ(m.GetVector("_Offset"), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(m.color(), Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(m.GetColor("_Color"), m.color());

    m.SetFloat("_RangeCenter", 0.5f);  // overwrite, not a second entry
    EXPECT_EQ(m.properties().size(), 4u);
    EXPECT_EQ(m.GetFloat("_RangeCenter"), 0.5f);
}

// Gives each test its own asset folder with two materials: one that fills in every section and one
// that is an empty object. Dots is written as well because Background names it as a texture, and a
// material whose sprite cannot be loaded fails to load.
class MaterialAssets : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("sprites/Dots.json", R"({"width":8,"height":8,"shape":"circle"})");
        assets.Write("materials/Background.json", R"({
            "shader": "Unlit/AddColor", "look": "unlit", "blend": "transparent",
            "color": "#FF8000",
            "colors": {"_ADDColor": [1, 1, 1, 0]}, "floats": {"_Glossiness": 0.25},
            "vectors": {"_Tiling": [2, 2, 0, 0]}, "textures": {"_MainTex": "Dots"}})");
        assets.Write("materials/Plain.json", R"({})");
    }
    sw::test::AssetFolder assets;
};

TEST_F(MaterialAssets, LoadedByNameSharedWithinAnEngineAndFreshInTheNext) {
    // Kept outside the first engine's scope on purpose. While this pointer holds the old material,
    // a new one cannot reuse its address, so the inequality check below is reliable.
    std::shared_ptr<Material> first;
    {
        sw::Engine engine;
        first = MaterialLibrary::Load("Background");
        EXPECT_EQ(first->name(), "Background");
        EXPECT_EQ(first->shader(), "Unlit/AddColor");
        EXPECT_EQ(first->look, sw::SurfaceLook::Unlit);
        EXPECT_EQ(first->blend, sw::BlendMode::Transparent);
        // In #FF8000 the green byte 80 is 128 in decimal, hence 128 / 255. With no alpha given,
        // alpha is 1.
        EXPECT_EQ(first->color(), Color(1, 128 / 255.0f, 0, 1));
        EXPECT_EQ(first->GetColor("_ADDColor"), Color(1, 1, 1, 0));
        EXPECT_EQ(first->GetFloat("_Glossiness"), 0.25f);
        EXPECT_EQ(first->GetVector("_Tiling"), glm::vec4(2, 2, 0, 0));
        EXPECT_EQ(first->GetTexture("_MainTex"), "Dots");
        EXPECT_EQ(MaterialLibrary::Load("Background"), first);
        first->SetColor("_ADDColor", {1, 1, 1, 1});

        // An empty object is a valid material and takes the defaults: the Standard shader and the
        // lit look.
        const auto plain = MaterialLibrary::Load("Plain");
        EXPECT_EQ(plain->shader(), "Standard");
        EXPECT_EQ(plain->look, sw::SurfaceLook::Lit);
        EXPECT_FALSE(plain->HasProperty("_ADDColor"));
    }
    // A run-time edit in one world does not leak into the next.
    sw::Engine engine;
    const auto second = MaterialLibrary::Load("Background");
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetColor("_ADDColor"), Color(1, 1, 1, 0));
}

TEST_F(MaterialAssets, ErrorsNameTheFileAndPath) {
    assets.Write("materials/BadFloat.json", R"({"floats": {"_X": "big"}})");
    assets.Write("materials/BadKey.json", R"({"shadr": "Standard"})");
    assets.Write("materials/BadLook.json", R"({"look": "shiny"})");
    assets.Write("materials/BadSprite.json", R"({"textures": {"_MainTex": "NoSuchSprite"}})");
    assets.Write("materials/BadJson.json", R"({"floats": )");
    // Expected texts are matched as substrings, so an entry may stop early. BadLook, for example,
    // fixes the file and the JSON path but leaves the reason open.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Nope", "materials/Nope.json: file not found"},
        {"BadFloat", "materials/BadFloat.json: /floats/_X: expected a number, got a string"},
        {"BadKey", "materials/BadKey.json: /shadr: unknown key \"shadr\" of a material"},
        {"BadLook", "materials/BadLook.json: /look: "},
        {"BadSprite", "materials/BadSprite.json: /textures/_MainTex: cannot load sprite"},
        {"BadJson", "materials/BadJson.json: /floats: malformed JSON"},
    };
    sw::Engine engine;
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        try {
            MaterialLibrary::Load(name);
            ADD_FAILURE() << "no error";
        } catch (const sw::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
    sw::LogCapture log;
    // Load throws for a missing material, while Find logs the error and returns null.
    EXPECT_EQ(MaterialLibrary::Find("Nope"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Error, "materials/Nope.json"));

    // A field naming a missing material fails the file that names it.
    assets.Write("prefabs/Cube.json",
                 R"({"components":[{"type":"MeshFilter","mesh":{"shape":"box"}},
        {"type":"MeshRenderer","materials":["Background","Nope"]}]})");
    std::string error;
    // The message is nested: first the prefab and the slot that names the material (component 1,
    // material 1), then the material's own error. BuildTemplate returns null and passes the text
    // out through error.
    EXPECT_EQ(sw::Content::BuildTemplate("Cube", error), nullptr);
    EXPECT_NE(error.find("prefabs/Cube.json: /components/1/materials/1: cannot load material "
                         "\"Nope\": materials/Nope.json: file not found"),
              std::string::npos)
        << error;
}

TEST_F(MaterialAssets, RendererCopyOnFirstAccessLeavesTheSharedMaterialAlone) {
    // The materials field takes either a single name or a list, and both forms are used here.
    assets.Write("prefabs/Two.json", R"({"children":[
        {"name":"A","components":[{"type":"MeshRenderer","materials":"Background"}]},
        {"name":"B","components":[{"type":"MeshRenderer","materials":["Background","Plain"]}]}]})");
    sw::Engine engine;
    sw::GameObject* root = sw::Instantiate("Two");
    ASSERT_NE(root, nullptr);
    auto* a = root->transform()->Find("A")->gameObject()->GetComponent<sw::MeshRenderer>();
    auto* b = root->transform()->Find("B")->gameObject()->GetComponent<sw::MeshRenderer>();
    const std::shared_ptr<Material> shared = MaterialLibrary::Load("Background");
    ASSERT_EQ(a->sharedMaterial(), shared);
    ASSERT_EQ(b->sharedMaterial(), shared);

    // The first access replaces the renderer's slot with the copy, so sharedMaterial() returns
    // that copy from then on and repeated calls give the same one.
    Material* own = a->material();
    const std::shared_ptr<Material> keepOwn = a->sharedMaterial();  // pins the address
    ASSERT_NE(own, shared.get());
    EXPECT_TRUE(own->isInstance());
    EXPECT_EQ(own->name(), "Background (Instance)");
    own->SetColor("_ADDColor", {1, 1, 1, 1});
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(a->sharedMaterial().get(), own);
    EXPECT_EQ(shared->GetColor("_ADDColor"), Color(1, 1, 1, 0));
    EXPECT_EQ(b->sharedMaterial(), shared);

    // Handing the copy to another renderer: that one copies again on its own access.
    b->SetSharedMaterial(a->sharedMaterial());
    // Being an instance already does not exempt a material from copying. The copy belongs to the
    // renderer that made it, so two renderers never end up editing the same one.
    EXPECT_NE(b->material(), own);

    // Asking for the whole list copies every slot, including the second one, which had not been
    // accessed before.
    const auto& all = b->materials();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[1]->isInstance());
    EXPECT_NE(all[1], MaterialLibrary::Load("Plain"));

    // Reassigning the shared material drops the copy.
    a->SetSharedMaterial(shared);
    // keepOwn still holds the old copy, so a new copy at the same address cannot make this check
    // misleading.
    EXPECT_NE(a->material(), own);
    EXPECT_EQ(shared->GetColor("_ADDColor"), Color(1, 1, 1, 0));
}

TEST_F(MaterialAssets, UiImageTakesAMaterialAndCopiesItOnFirstAccess) {
    assets.Write("prefabs/Dial.json", R"({"children":[
        {"name":"A","components":[{"type":"Image","material":"Background"}]},
        {"name":"B","components":[{"type":"Image","material":"Background"}]},
        {"name":"C","components":[{"type":"Image"}]}]})");
    sw::Engine engine;
    sw::GameObject* root = sw::Instantiate("Dial");
    ASSERT_NE(root, nullptr);
    const auto image = [&](const char* name) {
        return root->transform()->Find(name)->gameObject()->GetComponent<sw::Image>();
    };
    const std::shared_ptr<Material> shared = MaterialLibrary::Load("Background");
    ASSERT_EQ(image("A")->sharedMaterial(), shared);

    // Here material() returns a shared_ptr, so own keeps the first copy alive for the later
    // comparison without a separate pin.
    const std::shared_ptr<Material> own = image("A")->material();
    ASSERT_NE(own, shared);
    EXPECT_TRUE(own->isInstance());
    EXPECT_EQ(image("A")->material(), own);
    EXPECT_EQ(image("A")->sharedMaterial(), own);
    own->SetFloat("_Glossiness", 1.0f);
    EXPECT_EQ(shared->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(image("B")->sharedMaterial(), shared);
    // An image without a material has nothing to copy and returns null.
    EXPECT_EQ(image("C")->material(), nullptr);

    image("A")->SetSharedMaterial(shared);
    EXPECT_NE(image("A")->material(), own);
}

TEST_F(MaterialAssets, AnimationClipsDriveTheRenderersOwnCopy) {
    assets.Write("animators/Wash.json", R"({"defaultState": "Wash",
        "clips": {"Wash": {"length": 1, "tracks": [
            {"path": "", "material": "_ADDColor", "component": "MeshRenderer",
             "keys": [{"time": 0, "value": [1, 1, 1, 0]}, {"time": 1, "value": [1, 1, 1, 1]}]},
            {"path": "", "material": "_Glossiness", "keys": [[0, 0], [1, 1]]}]}},
        "states": [{"name": "Wash", "clip": "Wash"}]})");
    sw::Engine engine;
    sw::GameObject* bg = sw::GameObject::Create("Background");
    auto* renderer = bg->AddComponent<sw::MeshRenderer>();
    const auto shared = MaterialLibrary::Load("Background");
    // Plain has neither of the animated properties, so it shows whether the animation touches
    // slots it has no business with.
    renderer->SetSharedMaterials({shared, MaterialLibrary::Load("Plain")});
    // A property that none of the materials has resolves to -1, not to a newly declared one.
    EXPECT_EQ(renderer->ResolveAnimatedProperty("_Missing"), -1);
    bg->AddComponent<sw::Animator>()->SetController("Wash");
    // 30 frames of 1/60 second reach the middle of the one second clip, so both tracks should be
    // near 0.5. The tolerance of 0.02 allows for being one frame off, which is about 0.017.
    engine.StepFrames(30, 1.0f / 60.0f);

    // material() would make a copy here if there were none, so the pointer check alone proves
    // little. The animated values in the copy, together with the unchanged shared ones, show where
    // the clip wrote.
    Material* own = renderer->material();
    ASSERT_NE(own, shared.get());
    EXPECT_NEAR(own->GetColor("_ADDColor").a, 0.5f, 0.02f);
    EXPECT_NEAR(own->GetFloat("_Glossiness"), 0.5f, 0.02f);
    EXPECT_EQ(shared->GetColor("_ADDColor"), Color(1, 1, 1, 0));
    EXPECT_EQ(shared->GetFloat("_Glossiness"), 0.25f);
    // The material without the property was left alone (still the shared asset).
    EXPECT_EQ(renderer->sharedMaterials()[1], MaterialLibrary::Load("Plain"));
}

}  // namespace
