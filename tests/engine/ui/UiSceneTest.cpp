/*
 * Loads canvases written as scene JSON and checks that the components come out with the authored
 * values and behave live. The fixture installs a fixed-id 1080 x 1920 device and writes the scene
 * text to an asset folder. Each test then builds its own engine, loads a scene by name and
 * inspects the objects found in it. One test follows a good scene through layout, a click and the
 * draw list; the other expects a bad enum name to fail the load with a logged error.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/AssetFolder.h"

namespace {

// The reference resolution equals the test device's screen, so the canvas scale is 1 and authored
// units can be compared with pixels directly. The toggle names its graphic by a path from the
// scene root, and that child stands later in the text than the toggle itself.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [
     {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1,
      "sortingOrder": 3, "uiScaleMode": "ScaleWithScreenSize"},
     {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": true}],
   "children": [
     {"name": "Play", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
         "pivot": [0.5, 0], "anchoredPosition": [0, 100], "sizeDelta": [400, 200]},
        {"type": "Image", "sprite": "ui/play", "color": "#FF8000", "imageType": "Filled",
         "fillMethod": "Horizontal", "fillAmount": 0.5},
        {"type": "Button", "transition": "None"}]},
     {"name": "Sound", "components": [
        {"type": "RectTransform", "sizeDelta": [100, 100]},
        {"type": "Image"},
        {"type": "Toggle", "isOn": true, "graphic": "Canvas/Sound/Check"}],
      "children": [
        {"name": "Check", "components": [{"type": "RectTransform"},
                                         {"type": "Image", "raycastTarget": false}]}]},
     {"name": "Level", "components": [
        {"type": "RectTransform"},
        {"type": "Text", "text": "<color=#00FF00>Lv</color>1", "fontSize": 48,
         "alignment": "MiddleCenter"}]},
     {"name": "Name", "components": [
        {"type": "RectTransform"}, {"type": "Image"},
        {"type": "InputField", "characterLimit": 3, "text": "abcdef"}]}
   ]}
]})";

class UiSceneTest : public ::testing::Test {
protected:
    // The device is declared before the scope that installs it, so the scope is destroyed first
    // and never refers to a dead device.
    sw::DesktopDevice device{uitest::UiFixture::Options()};
    sw::ScopedPlatformService<sw::IDevice> installDevice{device};
    sw::test::AssetFolder assets;

    void SetUp() override { assets.Write("scenes/UiScene.json", kScene); }
};

TEST_F(UiSceneTest, UiIsAuthoredInSceneFiles) {
    sw::Engine engine;
    ASSERT_NE(sw::Scenes().LoadScene("UiScene"), nullptr);
    auto* canvas = sw::Scenes().FindObjectOfType<sw::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder(), 3);
    EXPECT_EQ(canvas->matchWidthOrHeight(), 1.0f);

    sw::GameObject* root = canvas->gameObject();
    auto* play = root->transform()->Find("Play")->gameObject();
    auto* image = play->GetComponent<sw::Image>();
    EXPECT_EQ(image->sprite(), "ui/play");
    EXPECT_EQ(image->type(), sw::ImageType::Filled);
    EXPECT_EQ(image->fillMethod(), sw::FillMethod::Horizontal);
    EXPECT_EQ(image->fillAmount(), 0.5f);
    // Hex channels are divided by 255: 80 is 128, hence 128/255 rather than 0.5. Alpha is left out
    // of the text and reads as 1.
    EXPECT_EQ(image->color(), sw::Color(1, 128.0f / 255.0f, 0, 1));
    // Bottom centre, 100 up: (340, 100) to (740, 300).
    EXPECT_EQ(play->GetComponent<sw::RectTransform>()->screenRect(), sw::Rect(340, 100, 400, 200));

    int clicks = 0;
    play->GetComponent<sw::Button>()->onClick.Add([&] { ++clicks; });
    auto& input = engine.Service<sw::InputState>();
    // Press and release are both queued before any frame runs, at a point inside the button's
    // rectangle. Two steps must turn them into exactly one click.
    input.InjectMouseButton(true, {540, 200});
    input.InjectMouseButton(false, {540, 200});
    engine.StepFrames(2, uitest::kDt);
    EXPECT_EQ(clicks, 1);

    auto* toggle = root->transform()->Find("Sound")->gameObject()->GetComponent<sw::Toggle>();
    EXPECT_TRUE(toggle->isOn());
    ASSERT_NE(toggle->graphic(), nullptr);
    EXPECT_EQ(toggle->graphic()->crossFadeAlpha(), 1.0f);

    auto* label = root->transform()->Find("Level")->gameObject()->GetComponent<sw::Text>();
    // The colour tag is stripped from the plain text and becomes the colour of the first run.
    EXPECT_EQ(label->plainText(), "Lv1");
    EXPECT_EQ(label->alignment(), sw::TextAnchor::MiddleCenter);
    EXPECT_EQ(label->runs()[0].color, sw::Color(0, 1, 0, 1));
    EXPECT_EQ(label->runs()[0].size, 48.0f);

    // Authored text is held to the authored limit.
    auto* field = root->transform()->Find("Name")->gameObject()->GetComponent<sw::InputField>();
    EXPECT_EQ(field->text(), "abc");

    std::vector<sw::Canvas::DrawItem> list;
    canvas->CollectDrawList(list);
    // Five items are the images of Play, Sound, Check and Name plus the Level text. The count is
    // asserted because list[0] is read next.
    ASSERT_EQ(list.size(), 5u);
    // The image sets no alpha of its own, so 0.5 comes from the CanvasGroup on the canvas.
    EXPECT_FLOAT_EQ(list[0].alpha, 0.5f);
}

TEST_F(UiSceneTest, UnknownEnumNamesAreClearErrors) {
    assets.Write(
        "scenes/Bad.json",
        R"({"objects": [{"name": "C", "components": [{"type": "Image", "imageType": "Sliced"}]}]})");
    sw::Engine engine;
    // The capture starts before the load so that it hears the error the load logs.
    sw::LogCapture cap;
    EXPECT_EQ(sw::Scenes().LoadScene("Bad"), nullptr);
    EXPECT_TRUE(cap.ContainsSubstring(sw::LogLevel::Error, "unknown value \"Sliced\""));
}

}  // namespace
