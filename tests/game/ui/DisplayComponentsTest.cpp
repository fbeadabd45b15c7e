/*
 * Checks the components that put state on the screen: safe-area anchors, a text element with two
 * possible labels, and a sprite list driven by an index. Anchors and text are tested through
 * direct calls, while the sprite list is tested by writing Index and stepping the engine, because
 * it picks up the change during a frame. SpriteListTest extends the common fixture with three
 * registered sprites, a UI image and a world sign. Two further tests load the real option menu and
 * food icon templates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../data/DataTestEnvironment.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/runner/FoodType.h"
#include "ui/SafeAreaBound.h"
#include "ui/SpriteList.h"
#include "ui/UITextElement.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class DisplayComponentsTest : public DataTestEnvironment {};

TEST_F(DisplayComponentsTest, SafeAreaBecomesTheTargetsAnchors) {
    struct Case {
        int width, height;
        sw::ScreenRect area;
        glm::vec2 min, max;
    };
    // Each area is x, y, width, height in pixels, and an anchor is an edge divided by the screen
    // size. In the first case y runs from 90 to 90 + 2160 = 2250, and over 2340 that gives 0.0385
    // and 0.9615.
    const std::vector<Case> cases = {
        // A notch on top and a home bar below.
        {1080, 2340, {0, 90, 1080, 2160}, {0.0f, 0.0385f}, {1.0f, 0.9615f}},
        {1080, 2340, {0, 0, 1080, 2250}, {0.0f, 0.0f}, {1.0f, 0.9615f}},
        {1080, 1920, {0, 0, 1080, 1920}, {0.0f, 0.0f}, {1.0f, 1.0f}},
        // Landscape with the notch at the left.
        {2340, 1080, {90, 0, 2250, 1080}, {0.0385f, 0.0f}, {1.0f, 1.0f}},
    };
    sw::GameObject* go = sw::GameObject::Create("Safe");
    auto* rect = go->AddComponent<sw::RectTransform>();
    auto* bound = go->AddComponent<SafeAreaBound>();
    bound->Target.Reset(rect);
    for (const Case& c : cases) {
        // The screen size has to be set before the call, as the area is scaled by it. One rect
        // serves all cases, so each call must overwrite what the previous one left.
        device().SetScreenSize(c.width, c.height);
        bound->ApplySafeArea(c.area);
        EXPECT_NEAR(rect->anchorMin().x, c.min.x, 1e-4f) << c.width << "x" << c.height;
        EXPECT_NEAR(rect->anchorMin().y, c.min.y, 1e-4f) << c.width << "x" << c.height;
        EXPECT_NEAR(rect->anchorMax().x, c.max.x, 1e-4f) << c.width << "x" << c.height;
        EXPECT_NEAR(rect->anchorMax().y, c.max.y, 1e-4f) << c.width << "x" << c.height;
    }
}

TEST_F(DisplayComponentsTest, TheOptionMenuFitsTheNotchedScreenOnceAtCreation) {
    // The device is set up before the template is created, since the menu takes its anchors at
    // that moment.
    device().SetScreenSize(1080, 2340);
    device().SetSafeArea({0, 90, 1080, 2160});
    sw::GameObject* menu = sw::Instantiate("UI/OptionMenu");
    ASSERT_NE(menu, nullptr);
    auto* rect =
        menu->transform()->Find("SafeArea")->gameObject()->GetComponent<sw::RectTransform>();
    EXPECT_NEAR(rect->anchorMin().y, 0.0385f, 1e-4f);
    EXPECT_NEAR(rect->anchorMax().y, 0.9615f, 1e-4f);

    // Later changes (a rotation) are not followed.
    device().ClearSafeArea();
    // Two frames run with the area cleared, so an update made every frame would show up as a
    // changed anchor.
    engine.StepFrames(2, kFrame);
    EXPECT_NEAR(rect->anchorMax().y, 0.9615f, 1e-4f);
}

TEST_F(DisplayComponentsTest, UITextElementWritesEachLabelThatIsSet) {
    struct Case {
        bool plain, rich;
    };
    for (const Case c :
         {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
        // New labels for each case start from the same authored text, which makes an unwanted
        // write visible.
        auto* plain = sw::GameObject::Create("Plain")->AddComponent<sw::Text>();
        auto* rich = sw::GameObject::Create("Rich")->AddComponent<sw::Text>();
        plain->SetText("authored");
        rich->SetText("authored");
        auto* element = sw::GameObject::Create("Element")->AddComponent<UITextElement>();
        if (c.plain) element->Label.Reset(plain);
        if (c.rich) element->LabelTMP.Reset(rich);
        element->SetText("<b>12</b>");
        // The element keeps the text itself, so it can be read back even when no label is set, as
        // in the last case.
        EXPECT_EQ(element->Text(), "<b>12</b>");
        EXPECT_EQ(plain->text(), c.plain ? "<b>12</b>" : "authored");
        EXPECT_EQ(rich->text(), c.rich ? "<b>12</b>" : "authored");
    }
}

class SpriteListTest : public DisplayComponentsTest {
protected:
    void SetUp() override {
        for (const char* name : {"Icon0", "Icon1", "Icon2"}) {
            // The library is reached through static calls and outlives the test, which is why
            // TearDown has to unregister these names.
            sw::SpriteLibrary::Register(std::make_shared<sw::Sprite>(
                name, 4, 4, [](int, int) { return sw::Color::White(); }));
            sprites_.push_back(sw::SpriteLibrary::Load(name));
        }
        auto* holder = sw::GameObject::Create("Gate");
        image = sw::GameObject::Create("Image", holder->transform())->AddComponent<sw::Image>();
        // A name that is not among the three icons, so the tests can tell an untouched image from
        // one the list has written.
        image->SetSprite("Authored");
        renderer =
            sw::GameObject::Create("Sign", holder->transform())->AddComponent<sw::MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<sw::Material>("Sign", "Standard"));
        list = holder->AddComponent<SpriteList>();
        list->Sprites = sprites_;
        list->Target.Reset(image);
        list->TargetSprite.Reset(renderer);
    }
    void TearDown() override {
        for (const char* name : {"Icon0", "Icon1", "Icon2"}) sw::SpriteLibrary::Unregister(name);
    }
    // The sign shows its sprite as a texture of the renderer's material, so it is read from there
    // and not from a sprite property.
    std::string WorldSprite() const {
        return renderer->material()->GetTexture(SpriteList::kSpriteTexture);
    }

    SpriteList* list = nullptr;
    sw::Image* image = nullptr;
    sw::MeshRenderer* renderer = nullptr;

private:
    std::vector<std::shared_ptr<const sw::Sprite>> sprites_;
};

TEST_F(SpriteListTest, MinusOneAtStartLeavesTheDisplaysAsAuthored) {
    // Index is left untouched. It already equals the applied index of -1, so there is no change to
    // act on, unlike a later return to -1, which hides the displays.
    engine.StepFrames(2, kFrame);
    EXPECT_EQ(list->AppliedIndex(), -1);
    EXPECT_EQ(image->sprite(), "Authored");
    EXPECT_TRUE(image->gameObject()->activeSelf());
}

TEST_F(SpriteListTest, AnIndexIsAppliedOnceWhenItChanges) {
    list->Index = 2;
    // Setting the field does nothing by itself; the displays change when the component runs in
    // this frame.
    engine.Step(kFrame);
    EXPECT_EQ(image->sprite(), "Icon2");
    EXPECT_EQ(WorldSprite(), "Icon2");
    EXPECT_EQ(list->AppliedIndex(), 2);

    // Kept at 2: not set again (an animation may have swapped the sprite meanwhile).
    image->SetSprite("Swapped");
    engine.StepFrames(3, kFrame);
    EXPECT_EQ(image->sprite(), "Swapped");

    list->Index = 0;
    engine.Step(kFrame);
    EXPECT_EQ(image->sprite(), "Icon0");
}

TEST_F(SpriteListTest, NegativeOrPastTheListShowsNothing) {
    struct Case {
        int32_t index;
        bool error;
    };
    // With three sprites the valid indices are 0 to 2, so 3 is the first one past the end.
    // Negative values hide the displays quietly, while values past the end also log an error.
    for (const Case c : {Case{-1, false}, Case{-5, false}, Case{3, true}, Case{99, true}}) {
        // Starting each case from a shown sprite makes the following index a real change, even for
        // -1.
        list->Index = 1;
        engine.Step(kFrame);
        ASSERT_TRUE(image->gameObject()->activeSelf());
        sw::LogCapture log;
        list->Index = c.index;
        // Three frames still give a single error, because the out-of-range index is recorded as
        // applied and not handled again while it stays the same.
        engine.StepFrames(3, kFrame);
        EXPECT_FALSE(image->gameObject()->activeSelf()) << c.index;
        EXPECT_FALSE(renderer->gameObject()->activeSelf()) << c.index;
        EXPECT_EQ(list->AppliedIndex(), c.index);
        EXPECT_EQ(log.Count(sw::LogLevel::Error), c.error ? 1u : 0u) << c.index;
    }
    // Back in range, the displays come back.
    list->Index = 2;
    engine.Step(kFrame);
    EXPECT_TRUE(image->gameObject()->activeSelf());
    EXPECT_TRUE(renderer->gameObject()->activeSelf());
}

TEST_F(DisplayComponentsTest, TheFoodIconHasEveryKindsSpriteInFoodTypeOrder) {
    sw::GameObject* icon = sw::Instantiate("UI/FoodIcon");
    ASSERT_NE(icon, nullptr);
    auto* list = icon->GetComponent<SpriteList>();
    ASSERT_NE(list, nullptr);
    const auto& kinds = sw::EnumNames<FoodType>::Values();
    ASSERT_EQ(list->Sprites.size(), kinds.size());
    // The enum value is used as the position in the list, so a new food kind needs its sprite at
    // the matching place, not merely somewhere in the list.
    for (const auto& [name, kind] : kinds) {
        const auto& sprite = list->Sprites[static_cast<size_t>(kind)];
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->name(), std::string("FoodIcons/") + name);
        EXPECT_EQ(sprite->width(), 128);
    }
    // Runs the real template from index to image, which also shows that its Target is bound.
    list->Index = static_cast<int32_t>(FoodType::AVOCADO);
    engine.Step(kFrame);
    EXPECT_EQ(list->Target->sprite(), "FoodIcons/AVOCADO");
}

}  // namespace
