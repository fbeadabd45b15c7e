/*
 * Measures drawing through OpenGL into an offscreen window, and text layout on the CPU. The scene
 * and label benchmarks share one window and open it before creating their renderer, because GL
 * calls need a current context. Each then builds a scene, steps the engine once, draws one untimed
 * frame and times repeated draws of that same scene, so game updates are not part of the result.
 */
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "AllocationCounter.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sdl/Font.h"
#include "engine/sdl/GlyphAtlas.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/TextLayout.h"
#include "engine/sdl/UiRenderer.h"
#include "engine/sdl/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kW = 540;
constexpr int kH = 960;

// One offscreen window for every benchmark here (Mesa's llvmpipe unless a GPU is there).
sw::Window& BenchWindow() {
    // The static is initialised on the first call only: whichever benchmark runs first opens the
    // window, and later ones reuse it.
    static std::unique_ptr<sw::Window> window = [] {
        // The last argument, 0, means do not overwrite, so a video driver already chosen in the
        // environment wins. It has to be set before the window is opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        sw::WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.vsync = false;
        std::string error;
        auto w = sw::Window::Open(o, error);
        // The function returns a reference and has no way to report a failure, so it ends the
        // process.
        if (!w) std::abort();
        return w;
    }();
    return *window;
}

// The GL backend drawing a course-like scene: 200 boxes in 4 colours, 40 spheres, through a tilted
// camera.
void BM_SceneRender240Meshes(benchmark::State& state) {
    BenchWindow();
    std::string error;
    auto renderer = sw::SceneRenderer::Create(error);
    sw::Engine engine;
    // The same size goes to Render below, so camera and image agree on the aspect ratio, 540 / 960
    // = 0.5625.
    sw::Camera::SetScreenSize(kW, kH);
    sw::GameObject* cam = sw::GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<sw::Camera>();
    cam->transform()->SetPosition({0, 6, -10});
    cam->transform()->SetEulerAngles({30, 0, 0});
    std::shared_ptr<sw::Material> colours[4];
    for (int c = 0; c < 4; ++c) {
        colours[c] = std::make_shared<sw::Material>("M", "Standard");
        colours[c]->SetColor(sw::Color{0.2f * c, 0.8f, 0.5f, 1});
    }
    for (int i = 0; i < 240; ++i) {
        sw::GameObject* go = sw::GameObject::Create("Thing");
        // Lays the objects out in 24 rows of 10, each centred on x = 0: i = 37 lands at x = 7 -
        // 4.5 = 2.5 and z = 3.
        go->transform()->SetPosition({(i % 10) - 4.5f, 0, static_cast<float>(i / 10)});
        sw::MeshDesc d;
        d.shape = i % 6 == 0 ? sw::MeshShape::Sphere : sw::MeshShape::Box;
        go->AddComponent<sw::MeshFilter>()->SetMesh(d);
        go->AddComponent<sw::MeshRenderer>()->SetSharedMaterial(colours[i % 4]);
    }
    engine.Step(1.0f / 60.0f);
    renderer->Render({kW, kH});
    glFinish();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        renderer->Render({kW, kH});
        // Waits until the GL work is complete, so the time covers the drawing itself and not just
        // the queuing of commands.
        glFinish();
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                     static_cast<double>(state.iterations());
    state.counters["draws"] = renderer->stats().drawCalls;
}
BENCHMARK(BM_SceneRender240Meshes)->Unit(benchmark::kMillisecond);

// A HUD's worth of labels (20, Latin and CJK) drawn over the frame.
void BM_UiRender20Labels(benchmark::State& state) {
    BenchWindow();
    sw::DesktopDeviceOptions o;
    o.idSource = sw::DeviceIdSource::Fixed;
    o.screenWidth = kW;
    o.screenHeight = kH;
    sw::DesktopDevice device(o);
    // Locals are destroyed in reverse order, so the service is withdrawn before the device it was
    // given goes away.
    sw::ScopedPlatformService<sw::IDevice> install(device);
    std::string error;
    auto renderer = sw::UiRenderer::Create(sw::Font::kDefaultPath, error);
    sw::Engine engine;
    sw::GameObject* canvas = sw::GameObject::Create("Canvas");
    canvas->AddComponent<sw::Canvas>();
    for (int i = 0; i < 20; ++i) {
        sw::GameObject* go = sw::GameObject::Create("Label", canvas->transform());
        auto* rt = go->AddComponent<sw::RectTransform>();
        rt->SetSizeDelta({900, 80});
        // Rows are 90 apart and 80 high, so they do not overlap; they run from y = 900 for the
        // first label to 900 - 90 * 19 = -810 for the last.
        rt->SetAnchoredPosition({0, 900.0f - 90.0f * i});
        auto* t = go->AddComponent<sw::Text>();
        // Odd labels mix CJK and Latin with a colour tag, while even ones are plain Latin, so both
        // kinds of text are in each frame.
        t->SetText(i % 2 ? "三明治 <color=#FFCC00>Sandwich</color> 12345"
                         : "Stage 12  Score 98765");
        t->SetFontSize(48);
    }
    engine.Step(1.0f / 60.0f);
    renderer->Render({kW, kH});
    glFinish();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        renderer->Render({kW, kH});
        glFinish();
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                     static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiRender20Labels)->Unit(benchmark::kMicrosecond);

// Laying out one wrapped, styled label (CPU only, glyphs already in the atlas).
void BM_TextLayoutLabel(benchmark::State& state) {
    std::string error;
    sw::GlyphAtlas atlas(sw::Font::Load(sw::Font::kDefaultPath, 0, error));
    sw::TextLayout layout;
    const std::string text = "三明治 Sandwich with tomato, lettuce and 火腿 on toasted bread";
    // The 9 is the UTF-8 size of the three CJK characters that open the text, 3 bytes each.
    // Changing the start of the text means changing this too.
    const sw::TextSpan spans[] = {{0, 9, sw::Color{1, 0.8f, 0, 1}, 60, true}};
    sw::TextLayoutSettings settings;
    settings.width = 400;
    settings.size = 36;
    // This untimed pass brings the glyphs into the atlas. The same layout object is used again in
    // the loop, so the count shows the cost of a repeated layout.
    layout.Layout(atlas, text, spans, settings);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        layout.Layout(atlas, text, spans, settings);
        benchmark::DoNotOptimize(layout.quads().data());
    }
    state.counters["allocs/op"] = static_cast<double>(bench::AllocationCount() - before) /
                                  static_cast<double>(state.iterations());
}
BENCHMARK(BM_TextLayoutLabel);

}  // namespace
