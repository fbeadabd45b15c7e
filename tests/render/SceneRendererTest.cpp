#include <gtest/gtest.h>
#include <stb_image.h>

#include "RenderFixture.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PaintTarget.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/Screenshot.h"

namespace {

constexpr int kW = RenderEnvironment::kWidth;
constexpr int kH = RenderEnvironment::kHeight;

class SceneRendererTest : public testing::Test {
protected:
    explicit SceneRendererTest(int shadowMapSize = sw::SceneRenderer::kDefaultShadowMapSize) {
        std::string error;
        renderer = sw::SceneRenderer::Create(error, shadowMapSize);
        EXPECT_TRUE(renderer) << error;
        sw::Camera::SetScreenSize(kW, kH);
        cam = sw::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<sw::Camera>();
        cam->transform()->SetPosition({0.0f, 0.0f, -6.0f});  // looking along +Z
        // Lighting a face that looks at the camera straight on: ambient plus full light.
        renderer->lightDirection = {0.0f, 0.0f, 1.0f};
        renderer->ambientColor = {0.25f, 0.25f, 0.25f, 1.0f};
        renderer->lightColor = {0.75f, 0.75f, 0.75f, 1.0f};
        renderer->groundAmbientColor = renderer->ambientColor;
        renderer->specular = 0.0f;
        renderer->rim = 0.0f;
        renderer->drawSky = false;
        renderer->clearColor = {0.0f, 0.0f, 0.25f, 1.0f};
    }

    // Returns the renderer so that a test can go on to change the material, the transform or the
    // shadow mode. Whatever is set here reaches the picture at the next Step and Render.
    sw::MeshRenderer* AddBox(glm::vec3 position, std::shared_ptr<sw::Material> material) {
        sw::GameObject* go = sw::GameObject::Create("Box");
        go->transform()->SetPosition(position);
        go->AddComponent<sw::MeshFilter>()->SetMesh(sw::MeshDesc{});  // a unit box
        auto* r = go->AddComponent<sw::MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }

    // Renders one frame and reads it back from its PNG.
    std::vector<uint8_t> RenderToPng() {
        engine.Step(1.0f / 60.0f);
        renderer->Render(RenderEnvironment::window().drawableSize());
        return ReadPng();
    }

    // Reads whatever the last Render left in the framebuffer, so it can also be called between two
    // passes. A failed load gives an empty vector after the EXPECT, and callers must assert that
    // it is not empty before using PixelAt, which indexes without a bounds check.
    std::vector<uint8_t> ReadPng() {
        TempFile file("scene.png");
        EXPECT_TRUE(sw::Screenshot::SavePng(file.str()));
        int w = 0, h = 0, n = 0;
        unsigned char* png = stbi_load(file.str().c_str(), &w, &h, &n, 4);
        EXPECT_NE(png, nullptr);
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        std::vector<uint8_t> pixels;
        if (png) pixels.assign(png, png + static_cast<size_t>(w) * h * 4);
        stbi_image_free(png);
        return pixels;
    }

    sw::Engine engine;
    std::unique_ptr<sw::SceneRenderer> renderer;
    sw::GameObject* cam = nullptr;
};

TEST_F(SceneRendererTest, DrawsALitBoxThroughTheCameraWithItsWash) {
    auto red = std::make_shared<sw::Material>("Red", "Standard");
    red->SetColor(sw::Color{1.0f, 0.2f, 0.0f, 1.0f});
    sw::MeshRenderer* box = AddBox({0.0f, 0.0f, 0.0f}, red);

    std::vector<uint8_t> png = RenderToPng();
    ASSERT_FALSE(png.empty());
    // The front face is fully lit, so the material's 1.0, 0.2 and 0 come back as 255, 51 and 0.
    EXPECT_TRUE(Near(PixelAt(png, kW, kW / 2, kH / 2), 255, 51, 0));
    for (auto [x, y] : {std::pair{2, 2}, {kW - 3, 2}, {2, kH - 3}, {kW - 3, kH - 3}})
        EXPECT_TRUE(Near(PixelAt(png, kW, x, y), 0, 0, 64)) << x << "," << y;

    // Half a white wash over the lit colour.
    box->material()->SetColor("_ADDColor", sw::Color{1.0f, 1.0f, 1.0f, 0.5f});
    png = RenderToPng();
    ASSERT_FALSE(png.empty());
    // The wash blends towards white by its alpha: green goes from 0.2 to 0.6, which is 153, and
    // blue from 0 to 0.5, which is 128. Red is already full.
    EXPECT_TRUE(Near(PixelAt(png, kW, kW / 2, kH / 2), 255, 153, 128));

    // Turned away from the light (its side faces us now): ambient only.
    box->transform()->SetEulerAngles({0.0f, 45.0f, 0.0f});
    box->material()->SetColor("_ADDColor", sw::Color{1.0f, 1.0f, 1.0f, 0.0f});
    png = RenderToPng();
    ASSERT_FALSE(png.empty());
    // At 45 degrees two faces meet in an edge on the centre column, so the sample is taken 20
    // pixels to the right, inside one of them. The sum is about 0.78, a red of 199, between the
    // limits of 178.5 and 216.75.
    const Rgba side = PixelAt(png, kW, kW / 2 + 20, kH / 2);
    EXPECT_LT(side.r, 255 * 0.85);  // 0.25 + 0.75 cos 45°
    EXPECT_GT(side.r, 255 * 0.7);
}

// Looks are shaded by several programs, each holding only its looks' code: a look drawn by
// a program without it falls back to another look's shading, so every look must give its
// own picture of the same turned box (its top face, its lit and its shaded side in view).
TEST_F(SceneRendererTest, EveryLookShadesTheSameBoxItsOwnWay) {
    auto material = std::make_shared<sw::Material>("Looks", "Standard");
    material->SetColor(sw::Color{0.8f, 0.5f, 0.3f, 1.0f});
    sw::MeshRenderer* box = AddBox({0.0f, 0.0f, 0.0f}, material);
    box->transform()->SetEulerAngles({30.0f, 40.0f, 0.0f});
    box->transform()->SetLocalScale(glm::vec3(3.0f));
    const sw::SurfaceLook looks[] = {sw::SurfaceLook::Lit,    sw::SurfaceLook::Unlit,
                                     sw::SurfaceLook::Water,  sw::SurfaceLook::Magma,
                                     sw::SurfaceLook::Soft,   sw::SurfaceLook::Tiles,
                                     sw::SurfaceLook::Stripes};
    std::vector<std::vector<uint8_t>> pictures;
    for (sw::SurfaceLook look : looks) {
        box->material()->look = look;
        pictures.push_back(RenderToPng());
        ASSERT_FALSE(pictures.back().empty());
    }
    const auto differ = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int pixels = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4)
            if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) +
                    std::abs(a[i + 2] - b[i + 2]) >
                12)
                ++pixels;
        return pixels;
    };
    constexpr int kSomePixels = 50;
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_GT(differ(pictures[i], pictures[j]), kSomePixels)
                << sw::EnumToString(looks[i]) << " and " << sw::EnumToString(looks[j]);
}

TEST_F(SceneRendererTest, EqualMeshesShareOneInstancedDrawAndOneUpload) {
    auto material = std::make_shared<sw::Material>("Plain", "Standard");
    for (int i = 0; i < 30; ++i) {
        // A material of its own for each box must not split the batch, since the colour travels
        // with the instance.
        auto own = std::make_shared<sw::Material>(*material);
        own->SetColor(sw::Color{i / 30.0f, 0.5f, 0.5f, 1.0f});  // colours differ per instance
        AddBox({static_cast<float>(i % 6) - 2.5f, static_cast<float>(i / 6) - 2.0f, 4.0f}, own);
    }
    sw::GameObject* ball = sw::GameObject::Create("Ball");
    ball->AddComponent<sw::MeshFilter>()->SetMesh(sw::MeshDesc{sw::MeshShape::Sphere});
    ball->AddComponent<sw::MeshRenderer>()->SetSharedMaterial(material);

    engine.Step(1.0f / 60.0f);
    renderer->Render(RenderEnvironment::window().drawableSize());
    // One draw covers the 30 boxes and one the sphere, which makes 31 instances from two meshes.
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    EXPECT_EQ(renderer->stats().instances, 31);
    EXPECT_EQ(renderer->stats().meshUploads, 2);
    // Drawing again without a change must upload nothing; a renderer that uploaded afresh would
    // bring the count to 4.
    renderer->Render(RenderEnvironment::window().drawableSize());
    EXPECT_EQ(renderer->stats().meshUploads, 2);  // cached by mesh
}

TEST_F(SceneRendererTest, InvalidMeshIsReportedOnceAndSkipped) {
    auto broken = std::make_shared<sw::Mesh>();
    broken->name = "Broken";
    broken->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    broken->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    broken->uvs = {{0, 0}, {1, 0}, {0, 1}};
    // Three vertices allow indices 0 to 2, so 7 would read past the vertex data if it were drawn.
    broken->indices = {0, 1, 7};  // out of range
    sw::GameObject* go = sw::GameObject::Create("Broken");
    go->AddComponent<sw::MeshFilter>()->SetSharedMesh(broken);
    go->AddComponent<sw::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<sw::Material>("Plain", "Standard"));
    sw::LogCapture log;
    engine.Step(1.0f / 60.0f);
    renderer->Render(RenderEnvironment::window().drawableSize());
    // The second frame meets the same broken mesh again, yet the log must still hold one error, or
    // it would fill up at frame rate.
    renderer->Render(RenderEnvironment::window().drawableSize());
    EXPECT_EQ(log.Count(sw::LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Error, "Renderer: mesh \"Broken\" not drawn"));
    EXPECT_EQ(renderer->stats().drawCalls, 0);
}

// A panel's models: a camera far off the world that clears depth only and sees its own layer,
// drawn after the main camera (and, in the app, after the UI).
TEST_F(SceneRendererTest, EveryCameraDrawsInDepthOrderWithItsClearMaskAndRectangle) {
    constexpr int kPanelLayer = 5;
    auto red = std::make_shared<sw::Material>("Red", "Standard");
    red->SetColor(sw::Color{1.0f, 0.2f, 0.0f, 1.0f});
    AddBox({0.0f, 0.0f, 0.0f}, red);
    auto green = std::make_shared<sw::Material>("Green", "Standard");
    green->SetColor(sw::Color{0.0f, 1.0f, 0.0f, 1.0f});
    AddBox({1001.0f, 0.0f, 0.0f}, green)->gameObject()->SetLayer(kPanelLayer);
    auto yellow = std::make_shared<sw::Material>("Yellow", "Standard");
    yellow->SetColor(sw::Color{1.0f, 1.0f, 0.0f, 1.0f});
    AddBox({1000.0f, -1.2f, 0.0f}, yellow);  // near the panel, not on its layer

    // Enabled before the panel camera yet drawn after it: depth decides, not the order.
    sw::GameObject* inset = sw::GameObject::Create("Inset");
    auto* insetCamera = inset->AddComponent<sw::Camera>();
    // The depth of 20 puts this camera after the panel's 10 and after the main camera. With a mask
    // of 0 it sees no layer, so all it leaves is its white clear, confined to the bottom left
    // quarter of the width and height: 135 by 240 pixels.
    insetCamera->depth = 20.0f;
    insetCamera->clearFlags = sw::CameraClearFlags::SolidColor;
    insetCamera->backgroundColor = sw::Color::White();
    insetCamera->cullingMask = 0;
    insetCamera->rect = {0.0f, 0.0f, 0.25f, 0.25f};
    sw::GameObject* panel = sw::GameObject::Create("PanelCamera");
    panel->transform()->SetPosition({1000.0f, 0.0f, -994.0f});  // far beyond the fog's end
    auto* panelCamera = panel->AddComponent<sw::Camera>();
    panelCamera->orthographic = true;
    panelCamera->orthographicSize = 2.0f;
    panelCamera->nearClipPlane = 1.0f;
    panelCamera->farClipPlane = 2000.0f;
    panelCamera->depth = 10.0f;
    // Clearing depth alone keeps the colours already drawn, while the world's depth values can no
    // longer hide the panel's models.
    panelCamera->clearFlags = sw::CameraClearFlags::Depth;
    panelCamera->cullingMask = 1 << kPanelLayer;

    // The green box sits 1 unit right of the panel camera: 240 pixels at 2 units half-height.
    const int greenX = kW / 2 + kH / 4, centreY = kH / 2;
    // The yellow box lies 1.2 units below the centre. At 240 pixels a unit that is 288 pixels down
    // from row 480, so it would appear at row 768 if the mask let it through.
    const int yellowRow = kH - static_cast<int>(kH * (0.5f - 1.2f / 4.0f));
    std::vector<uint8_t> png = RenderToPng();
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(renderer->stats().cameras, 3);
    EXPECT_TRUE(Near(PixelAt(png, kW, kW / 2, centreY), 255, 51, 0)) << "the world kept";
    EXPECT_TRUE(Near(PixelAt(png, kW, greenX, centreY), 0, 255, 0)) << "the panel model, unfogged";
    EXPECT_TRUE(Near(PixelAt(png, kW, kW / 2, yellowRow), 0, 0, 64)) << "off the panel's layer";
    EXPECT_TRUE(Near(PixelAt(png, kW, 10, kH - 10), 255, 255, 255)) << "the inset's rectangle";
    EXPECT_TRUE(Near(PixelAt(png, kW, 10, 10), 0, 0, 64)) << "outside the inset";

    // The app's split: the world (the inset clears colour, so it belongs to it), then the
    // overlay over whatever was drawn in between.
    const glm::ivec2 size = RenderEnvironment::window().drawableSize();
    // One Step serves both passes. The overlay pass draws onto what the world pass left in the
    // framebuffer, so nothing may clear the colours in between.
    engine.Step(1.0f / 60.0f);
    renderer->Render(size, sw::SceneRenderer::Cameras::World);
    EXPECT_EQ(renderer->stats().cameras, 2);
    png = ReadPng();
    ASSERT_FALSE(png.empty());
    // After the world pass alone, the spot for the panel's model still shows the clear colour,
    // which proves that the panel camera was held back.
    EXPECT_TRUE(Near(PixelAt(png, kW, greenX, centreY), 0, 0, 64));
    renderer->Render(size, sw::SceneRenderer::Cameras::Overlay);
    EXPECT_EQ(renderer->stats().cameras, 1);
    png = ReadPng();
    ASSERT_FALSE(png.empty());
    EXPECT_TRUE(Near(PixelAt(png, kW, greenX, centreY), 0, 255, 0));
    // The red box comes from the earlier pass and has to survive the overlay.
    EXPECT_TRUE(Near(PixelAt(png, kW, kW / 2, centreY), 255, 51, 0));
}

}  // namespace

namespace {

class SceneLookTest : public SceneRendererTest {
protected:
    // A wide floor seen from above with the light straight down.
    explicit SceneLookTest(int shadowMapSize = sw::SceneRenderer::kDefaultShadowMapSize)
        : SceneRendererTest(shadowMapSize) {
        cam->transform()->SetPosition({0.0f, 8.0f, 0.0f});
        cam->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});  // looking down
        renderer->lightDirection = {0.0f, -1.0f, 0.0f};
        renderer->shadowStrength = 1.0f;
        auto floorMaterial = std::make_shared<sw::Material>("Floor", "Standard");
        floorMaterial->SetColor(sw::Color{0.8f, 0.8f, 0.8f, 1.0f});
        floor = AddBox({0.0f, -0.5f, 0.0f}, floorMaterial);
        floor->transform()->SetLocalScale({20.0f, 1.0f, 20.0f});
    }

    sw::MeshRenderer* floor = nullptr;
};

// The desktop's shadow map and the web edition's smaller one.
class ShadowMapSizeTest : public SceneLookTest, public testing::WithParamInterface<int> {
protected:
    ShadowMapSizeTest() : SceneLookTest(GetParam()) {}
};

TEST_P(ShadowMapSizeTest, CastersDarkenTheFloorBelowThemUnlessTheyCastNone) {
    auto plain = std::make_shared<sw::Material>("Plain", "Standard");
    // Floating off the view centre: its shadow falls straight below it, partly beside the
    // box's own outline (the box is nearer the camera and looks larger and further out).
    sw::MeshRenderer* caster = AddBox({1.0f, 2.0f, 0.0f}, plain);
    caster->transform()->SetLocalScale({0.6f, 0.6f, 0.6f});
    const auto darkerSide = [](const std::vector<uint8_t>& png) {
        const Rgba a = PixelAt(png, kW, kW / 2 + 80, kH / 2);
        const Rgba b = PixelAt(png, kW, kW / 2 - 80, kH / 2);
        return a.r < b.r ? a : b;
    };

    std::vector<uint8_t> png = RenderToPng();
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(renderer->stats().shadowDrawCalls, 1);  // one box mesh, two instances
    const Rgba open = PixelAt(png, kW, kW / 2, kH / 2 - 250);
    const Rgba shadow = darkerSide(png);
    EXPECT_LT(shadow.r + 60, open.r) << "shadow " << shadow.r << " vs open floor " << open.r;

    caster->shadowCastingMode = sw::ShadowCastingMode::Off;
    png = RenderToPng();
    ASSERT_FALSE(png.empty());
    EXPECT_TRUE(Near(darkerSide(png), open.r, open.g, open.b, 3));
}

INSTANTIATE_TEST_SUITE_P(SceneLook, ShadowMapSizeTest,
                         testing::Values(sw::SceneRenderer::kDefaultShadowMapSize, 1024));

TEST_F(SceneLookTest, PaintMarksShowInTheirColourUntilCleared) {
    // Added before the first frame, so the clean reference already includes an unpainted target
    // and differs from the later pictures only by the paint.
    sw::PaintTarget* target = floor->gameObject()->AddComponent<sw::PaintTarget>();
    std::vector<uint8_t> png = RenderToPng();
    ASSERT_FALSE(png.empty());
    const Rgba clean = PixelAt(png, kW, kW / 2, kH / 2);

    // The point is the centre of the floor's top, straight below the camera, so the mark appears
    // at the middle pixel. The floor is grey, with equal red and green, so a red lead of more than
    // 100 can only come from the mark.
    ASSERT_TRUE(target->Paint({0.0f, 0.0f, 0.0f}, sw::Color{0.9f, 0.05f, 0.05f, 1.0f}, 0.5f, 1));
    png = RenderToPng();
    ASSERT_FALSE(png.empty());
    const Rgba painted = PixelAt(png, kW, kW / 2, kH / 2);
    EXPECT_GT(painted.r, painted.g + 100) << painted.r << "," << painted.g;

    target->ClearPaint();
    png = RenderToPng();
    ASSERT_FALSE(png.empty());
    EXPECT_TRUE(Near(PixelAt(png, kW, kW / 2, kH / 2), clean.r, clean.g, clean.b));
}

// The game gives every course item its own copy of its model (equal contents, made apart);
// the draw count must not follow the item count.
TEST_F(SceneRendererTest, DrawCallsStayFlatAsEqualCopiesGrow) {
    const sw::MeshDesc parts[] = {
        {sw::MeshShape::Cylinder, glm::vec3(1.0f), 0.4f},
        {sw::MeshShape::Sphere, glm::vec3(1.0f), 0.2f},
        {sw::MeshShape::RoundedBox, glm::vec3(0.8f, 0.1f, 0.8f), 0.05f},
    };
    auto material = std::make_shared<sw::Material>("Food", "Standard");
    auto invisiblePaint = std::make_shared<sw::Material>("Paint", "Standard");
    invisiblePaint->blend = sw::BlendMode::Transparent;
    invisiblePaint->SetColor(sw::Color{1.0f, 1.0f, 1.0f, 0.0f});
    int made = 0;
    // The count is a total, not an increase: made keeps its value between calls, so the second
    // call adds 190 items to the first 10. The result is a copy of the counters, so the first
    // reading is not overwritten by the later render.
    auto addItems = [&](int count) {
        for (; made < count; ++made) {
            const glm::vec3 at{static_cast<float>(made % 20) * 0.3f - 3.0f,
                               static_cast<float>(made / 20) * 0.3f - 1.5f, 6.0f};
            for (const sw::MeshDesc& part : parts) {
                // Built afresh for each item, so equal parts share no pointer and can only be
                // batched by comparing their contents. The look and its overlay do share this one
                // copy.
                auto copy = std::make_shared<sw::Mesh>(part.Build());
                // The look and its paint overlay (clear until painted), as the game makes them.
                for (const auto& m : {material, invisiblePaint}) {
                    sw::GameObject* go = sw::GameObject::Create("Part");
                    go->transform()->SetPosition(at);
                    go->AddComponent<sw::MeshFilter>()->SetSharedMesh(copy);
                    go->AddComponent<sw::MeshRenderer>()->SetSharedMaterial(m);
                }
            }
        }
        engine.Step(1.0f / 60.0f);
        renderer->Render(RenderEnvironment::window().drawableSize());
        return renderer->stats();
    };
    const sw::SceneRenderer::Stats few = addItems(10);
    const sw::SceneRenderer::Stats many = addItems(200);
    EXPECT_EQ(few.drawCalls, 3);
    EXPECT_EQ(many.drawCalls, few.drawCalls);
    EXPECT_EQ(many.shadowDrawCalls, few.shadowDrawCalls);
    // 200 items of 3 parts with 2 materials make 1200 objects, but only 600 count: the overlays
    // have alpha 0 and are left out. The three draws are one for each shape.
    EXPECT_EQ(many.instances, 600);
    // The 600 separately built copies come down to one upload for each of the three shapes.
    EXPECT_EQ(many.meshUploads, 3);
}

}  // namespace
