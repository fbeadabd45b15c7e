#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/sdl/Font.h"
#include "engine/sdl/RenderTarget.h"
#include "engine/sdl/UiRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kW = RenderEnvironment::kWidth;
constexpr int kH = RenderEnvironment::kHeight;

sw::DesktopDeviceOptions Screen() {
    sw::DesktopDeviceOptions o;
    o.idSource = sw::DeviceIdSource::Fixed;
    o.screenWidth = kW;
    o.screenHeight = kH;
    return o;
}

// The reference canvas (1080 × 1920) on the 540 × 960 test screen: half a pixel per unit,
// the canvas centre at screen (270, 480).
class UiRendererTest : public testing::Test {
protected:
    UiRendererTest() {
        std::string error;
        renderer = sw::UiRenderer::Create(sw::Font::kDefaultPath, error);
        EXPECT_TRUE(renderer) << error;
        canvas = sw::GameObject::Create("Canvas");
        canvas->AddComponent<sw::Canvas>();
    }
    sw::GameObject* Element(const char* name, glm::vec2 centre, glm::vec2 size) {
        sw::GameObject* go = sw::GameObject::Create(name, canvas->transform());
        auto* rt = go->AddComponent<sw::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return go;
    }
    std::vector<uint8_t> Draw() {
        engine.Step(1.0f / 60.0f);
        sw::RenderTarget::BindDefault({kW, kH});
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->Render({kW, kH});
        std::vector<uint8_t> pixels;
        sw::RenderTarget::ReadPixels({0, 0}, {kW, kH}, pixels);
        return pixels;
    }

    sw::DesktopDevice device{Screen()};
    sw::ScopedPlatformService<sw::IDevice> installDevice{device};
    sw::Engine engine;
    std::unique_ptr<sw::UiRenderer> renderer;
    sw::GameObject* canvas = nullptr;
};

TEST_F(UiRendererTest, DrawsImagesRadialFillsAndTextInCanvasOrder) {
    auto* panel = Element("Panel", {0, 0}, {400, 200})->AddComponent<sw::Image>();
    panel->SetColor({1, 0, 0, 1});

    auto* pie = Element("Pie", {0, -500}, {400, 400})->AddComponent<sw::Image>();
    pie->SetColor({0, 1, 0, 1});
    pie->SetType(sw::ImageType::Filled);
    pie->SetFillMethod(sw::FillMethod::Radial360);
    pie->SetFillOrigin(0);  // from the bottom, clockwise: the left half
    pie->SetFillAmount(0.5f);

    auto* label = Element("Label", {0, 500}, {1000, 200})->AddComponent<sw::Text>();
    label->SetText("三明治 <color=#00FFFF>Sandwich</color>");
    label->SetFontSize(80);
    label->SetAlignment(sw::TextAnchor::MiddleCenter);

    const std::vector<uint8_t> px = Draw();
    EXPECT_TRUE(Near(PixelAt(px, kW, 270, 480), 255, 0, 0));
    EXPECT_TRUE(Near(PixelAt(px, kW, 270 - 95, 480 - 45), 255, 0, 0));
    EXPECT_TRUE(Near(PixelAt(px, kW, 270 - 105, 480), 0, 0, 0));  // just outside the panel
    EXPECT_TRUE(Near(PixelAt(px, kW, 270 - 50, 230), 0, 255, 0));
    EXPECT_TRUE(Near(PixelAt(px, kW, 270 + 50, 230), 0, 0, 0));

    // The label's box (500 × 100 px round (270, 730)) holds white ideographs on the left
    // and cyan letters on the right, and nothing outside it.
    int white = 0, cyan = 0, outside = 0;
    for (int y = 630; y < 830; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgba p = PixelAt(px, kW, x, y);
            const bool lit = p.g > 200 && p.b > 200;
            const bool inBox = x >= 20 && x < 520 && y >= 680 && y < 780;
            if (!lit) continue;
            if (!inBox) ++outside;
            if (p.r > 200 && x < 270) ++white;
            if (p.r < 60 && x > 270) ++cyan;
        }
    EXPECT_GT(white, 200);
    EXPECT_GT(cyan, 200);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(renderer->stats().drawCalls, 2);  // the two plain images, then the glyphs
}

// A generated sandwich name is long: wrapped, it overflows its box unless best fit shrinks it.
TEST_F(UiRendererTest, BestFitKeepsALongWrappedLabelInsideItsBox) {
    auto* label = Element("Name", {0, 0}, {400, 100})->AddComponent<sw::Text>();
    label->SetText("特大份 三层 西红柿 生菜 & 双层 奶酪 & 鸡蛋 培根 三明治");
    label->SetFontSize(56);
    label->SetAlignment(sw::TextAnchor::MiddleCenter);
    label->SetMinFontSize(8);
    for (const bool fit : {false, true}) {
        SCOPED_TRACE(fit ? "best fit" : "plain");
        label->SetBestFit(fit);
        const std::vector<uint8_t> px = Draw();
        // The box is 200 × 50 px round (270, 480).
        int inside = 0, outside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (PixelAt(px, kW, x, y).r < 128) continue;
                const bool inBox = x >= 170 && x < 370 && y >= 455 && y < 505;
                ++(inBox ? inside : outside);
            }
        EXPECT_GT(inside, 200);
        if (fit)
            EXPECT_EQ(outside, 0);
        else
            EXPECT_GT(outside, 200);
    }
}

TEST_F(UiRendererTest, MissingSpriteIsReportedOnceAndDrawnPlain) {
    auto* image = Element("Icon", {0, 0}, {200, 200})->AddComponent<sw::Image>();
    image->SetSprite("NoSuchSprite");
    image->SetColor({0, 0, 1, 1});
    sw::LogCapture log;
    Draw();
    const std::vector<uint8_t> px = Draw();
    EXPECT_EQ(log.Count(sw::LogLevel::Error), 1u);
    EXPECT_TRUE(Near(PixelAt(px, kW, 270, 480), 0, 0, 255));
}

// A panel sprite with a nine-slice border: a red 16-pixel frame round a blue centre. Over a
// panel much larger than the sprite the frame keeps its width instead of stretching.
TEST_F(UiRendererTest, SlicedSpritesKeepTheirBorders) {
    constexpr int kSide = 64, kBorder = 16;
    auto sprite = sw::Sprite::FromPixels("Test/Frame", kSide, kSide, [] {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const bool frame =
                    x < kBorder || y < kBorder || x >= kSide - kBorder || y >= kSide - kBorder;
                rgba.insert(rgba.end(),
                            {uint8_t(frame ? 255 : 0), 0, uint8_t(frame ? 0 : 255), 255});
            }
        return rgba;
    }());
    sprite->border = glm::vec4(kBorder);
    sw::SpriteLibrary::Register(sprite);
    // 800 × 400 units: 400 × 200 pixels from (70, 380); the frame is 16 units, 8 pixels.
    Element("Panel", {0, 0}, {800, 400})->AddComponent<sw::Image>()->SetSprite("Test/Frame");
    const std::vector<uint8_t> px = Draw();
    sw::SpriteLibrary::Unregister("Test/Frame");
    EXPECT_TRUE(Near(PixelAt(px, kW, 70 + 3, 480), 255, 0, 0, 8));
    EXPECT_TRUE(Near(PixelAt(px, kW, 70 + 20, 480), 0, 0, 255, 8));  // stretched, still red
    EXPECT_TRUE(Near(PixelAt(px, kW, 270, 380 + 3), 255, 0, 0, 8));
    EXPECT_TRUE(Near(PixelAt(px, kW, 270, 380 + 20), 0, 0, 255, 8));
    EXPECT_TRUE(Near(PixelAt(px, kW, 470 - 3, 580 - 3), 255, 0, 0, 8));
}

// What the player sees of a press and of a fading group: the button darkens while held,
// and a half-transparent group shows half its colour over what is behind.
TEST_F(UiRendererTest, PressedButtonsDarkenAndGroupsFade) {
    auto* button = Element("Button", {0, 0}, {400, 200});
    button->AddComponent<sw::Image>()->SetColor({0, 1, 0, 1});
    button->AddComponent<sw::Button>();
    auto* group = Element("Group", {0, 600}, {400, 200});
    group->AddComponent<sw::CanvasGroup>()->SetAlpha(0.5f);
    auto* inGroup = sw::GameObject::Create("Shade", group->transform());
    auto* rt = inGroup->AddComponent<sw::RectTransform>();
    rt->SetSizeDelta({400, 200});
    inGroup->AddComponent<sw::Image>()->SetColor({1, 1, 1, 1});

    std::vector<uint8_t> px = Draw();
    EXPECT_TRUE(Near(PixelAt(px, kW, 270, 480), 0, 255, 0));
    EXPECT_TRUE(Near(PixelAt(px, kW, 270, 780), 128, 128, 128, 3));

    engine.Service<sw::InputState>().InjectMouseButton(true, {270, 480});
    for (int i = 0; i < 12; ++i) px = Draw();  // past the tint's fade
    EXPECT_TRUE(Near(PixelAt(px, kW, 270, 480), 0, 200, 0, 3));
    engine.Service<sw::InputState>().InjectMouseButton(false, {270, 480});
    for (int i = 0; i < 12; ++i) px = Draw();
    EXPECT_TRUE(Near(PixelAt(px, kW, 270, 480), 0, 255, 0));
}

}  // namespace
