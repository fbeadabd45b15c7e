#include "engine/sdl/WindowedApp.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>

#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/ApplicationQuit.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/platform/ApplicationFocus.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/Platform.h"
#include "engine/sdl/Font.h"
#include "engine/sdl/ImGuiLayer.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/UiRenderer.h"

namespace sw {

WindowedApp::WindowedApp(const WindowedAppOptions& options) : options_(options) {}

std::unique_ptr<WindowedApp> WindowedApp::Create(const WindowedAppOptions& options,
                                                 std::string& error) {
    std::unique_ptr<WindowedApp> app(new WindowedApp(options));
    app->window_ = Window::Open(options.window, error);
    if (!app->window_) return nullptr;
    app->scene_ = SceneRenderer::Create(error);
    if (!app->scene_) return nullptr;
    app->ui_ = UiRenderer::Create(Font::kDefaultPath, error);
    if (!app->ui_) return nullptr;
    app->imgui_ = ImGuiLayer::Create(*app->window_, Font::kDefaultPath, error);
    if (!app->imgui_) return nullptr;
    app->previousUrlOpener_ = Platform::Install<IUrlOpener>(&app->urlOpener_);
    app->previousDebugPanel_ = Platform::Install<IDebugPanel>(&app->debugPanel_);
    app->pacer_.SetUnpaced(options.unpaced);
    app->frameStart_ = FramePacer::Clock::now();
    return app;
}

WindowedApp::~WindowedApp() {
    // Put back only while ours is still installed, so a service installed later is not
    // overwritten.
    if (&Platform::UrlOpener() == &urlOpener_) Platform::Install<IUrlOpener>(previousUrlOpener_);
    if (&Platform::DebugPanel() == &debugPanel_)
        Platform::Install<IDebugPanel>(previousDebugPanel_);
    // GL objects go before the context that owns them.
    imgui_.reset();
    ui_.reset();
    scene_.reset();
}

void WindowedApp::Attach(Engine& engine) {
    std::string error;
    if (auto backend = SdlAudioBackend::Open(nullptr, error)) {
        Log::Info("Audio: playing through SDL driver \"" + backend->driver() + "\"");
        engine.Service<AudioSystem>().SetBackend(std::move(backend));
    } else {
        Log::Warning(error + "; sound stays silent");
    }
    ApplySize();
}

void WindowedApp::ApplySize() {
    const glm::ivec2 pixels = window_->drawableSize();
    // Runs before the minimised check: input hears of a zero size, while the device and cameras
    // keep their last usable one.
    input_.SetWindowSize(window_->size(), pixels);
    if (pixels.x <= 0 || pixels.y <= 0) return;  // minimised
    if (auto* device = dynamic_cast<DesktopDevice*>(&Platform::Device()))
        device->SetScreenSize(pixels.x, pixels.y);
    Camera::SetScreenSize(pixels.x, pixels.y);
}

void WindowedApp::ApplyFrameRate(int fps, int vSyncCount) {
    const int target = fps > 0 ? fps : kDefaultFrameRate;
    if (target == frameRate_ && vSyncCount == vSyncCount_) return;
    frameRate_ = target;
    vSyncCount_ = vSyncCount;
    pacer_.SetTargetFps(target);
    pacer_.SetDisplayPaced(window_->SetFrameRateTarget(target, options_.unpaced ? 0 : vSyncCount));
}

bool WindowedApp::ToggleDebugPanel(const SDL_Event& e) {
    // Key repeats are ignored, or holding the key would open and close the panel over and over.
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    const SDL_Keycode key = e.key.keysym.sym;
    // A backquote typed into one of the panel's text fields is text.
    const bool typing = debugPanel_.IsOpen() && imgui_->wantsText();
    if (key != SDLK_F1 && !(key == SDLK_BACKQUOTE && !typing)) return false;
    if (debugPanel_.IsOpen())
        debugPanel_.Close();
    else
        debugPanel_.Open();
    return true;
}

// Drains the queue even after a quit event. Each event goes to the first taker: panel key, ImGui,
// game input, then the window handling here.
bool WindowedApp::PumpEvents(Engine& engine) {
    InputState& input = engine.Service<InputState>();
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (ToggleDebugPanel(e)) continue;
        // ImGui always hears the events (it knows where the pointer is when it opens), but
        // takes them from the game only while the panel shows.
        const bool forPanel = imgui_->ProcessEvent(e) && debugPanel_.IsOpen();
        if (forPanel) continue;
        if (input_.Handle(e, input)) continue;
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                          e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED))
            ApplicationFocus::Report(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            ApplySize();
    }
    return open;
}

namespace {

void DrawNotice(const char* text) {
    constexpr float kPad = 6.0f;
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const ImVec2 size = ImGui::CalcTextSize(text);
    // Along the bottom edge, clear of the counters along the top.
    const ImVec2 min(std::max(0.0f, (display.x - size.x) * 0.5f - kPad),
                     display.y - size.y - 3 * kPad);
    const ImVec2 max(min.x + size.x + 2 * kPad, min.y + size.y + 2 * kPad);
    draw->AddRectFilled(min, max, IM_COL32(0, 0, 0, 200), kPad);
    draw->AddText(ImVec2(min.x + kPad, min.y + kPad), IM_COL32(255, 225, 120, 255), text);
}

}  // namespace

int WindowedApp::Draw() {
    const glm::ivec2 pixels = window_->drawableSize();
    if (pixels.x <= 0 || pixels.y <= 0) return 0;  // minimised
    window_->WaitForPresentedFrame();
    scene_->Render(pixels, SceneRenderer::Cameras::World);
    int drawCalls = scene_->stats().drawCalls;
    ui_->Render(pixels);
    drawCalls += ui_->stats().drawCalls;
    // Models shown on panels (the result's food list) stand over the UI.
    scene_->Render(pixels, SceneRenderer::Cameras::Overlay);
    drawCalls += scene_->stats().drawCalls;
    const char* notice = options_.notice ? options_.notice() : nullptr;
    if (debugPanel_.IsOpen() || notice) {
        imgui_->NewFrame();
        if (debugPanel_.IsOpen()) debugPanel_.Draw();
        if (notice) DrawNotice(notice);
        imgui_->Render(pixels);
        drawCalls += imgui_->drawCalls();
    }
    return drawCalls;
}

bool WindowedApp::SaveScreenshot(const std::string& path) {
    Draw();
    return Screenshot::SavePng(path);
}

bool WindowedApp::EndFrame(Engine& engine) {
    const int drawCalls = Draw();
    ++framesRun_;
    const bool last = options_.frames > 0 && framesRun_ >= options_.frames;
    if (last && !options_.screenshot.empty() && !Screenshot::SavePng(options_.screenshot))
        status_ = 1;
    window_->SwapBuffers();
    ReleaseFreedMemory(engine);
    const double work =
        std::chrono::duration<double>(FramePacer::Clock::now() - frameStart_).count();
    if (last || engine.quitRequested) return false;
    const double interval = pacer_.EndFrame();
    delta_ = options_.unpaced ? 1.0 / kDefaultFrameRate : interval;
    frameStart_ = FramePacer::Clock::now();
    // The first frame also carries the scene loading before it.
    if (framesRun_ > 1) stats_.Record(interval, work, drawCalls);
    return true;
}

void WindowedApp::ReleaseFreedMemory(Engine& engine) {
    const Scene* active = engine.scenes().GetActiveScene();
    const bool newScene = active != activeScene_;
    activeScene_ = active;
#if defined(__GLIBC__)
    // A level's objects and the driver's per-scene buffers leave free pages all through the
    // heap, which glibc returns only from its top; left resident, the next level's different
    // sizes fragment it further and the process grows level by level. Within a level the
    // driver's storage for a heavy frame (tens of MiB, freed a frame later) would stay
    // resident until the level ends: freed heap that grew by more than a bound since the last
    // trim goes back too.
    if (!newScene && framesRun_ % kTrimCheckEveryFrames != 0) return;
    const size_t freed = mallinfo2().fordblks;
    if (!newScene && freed < freeAfterTrim_ + kTrimAfterFreedBytes) return;
    malloc_trim(0);
    freeAfterTrim_ = mallinfo2().fordblks;
#else
    (void)newScene;
#endif
}

int WindowedApp::Run(Engine& engine) {
    while (PumpEvents(engine)) {
        ApplyFrameRate(Application::targetFrameRate(), Application::vSyncCount());
        // A 2 s stall steps the game by 1/3 s, though the stats record the full delta. The first
        // step uses the initial 1/60 s, as nothing is measured yet.
        engine.Step(static_cast<float>(std::min(delta_, kMaxDeltaTime)));
        if (!EndFrame(engine)) break;
    }
    return Finish();
}

// Run's cycle entered after the step: the finished frame goes out first, then rate and events are
// made ready for the caller's next step.
bool WindowedApp::AfterStep(Engine& engine) {
    if (!EndFrame(engine)) return false;
    ApplyFrameRate(Application::targetFrameRate(), Application::vSyncCount());
    return PumpEvents(engine);
}

int WindowedApp::Finish() {
    // However the loop ended (closed, --frames, Application::Quit), the game hears it once.
    ApplicationQuit::Report();
    return status_;
}

}  // namespace sw
