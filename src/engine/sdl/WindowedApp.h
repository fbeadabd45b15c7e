#pragma once

#include <memory>
#include <string>

#include "engine/platform/DesktopUrlOpener.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/FrameStats.h"
#include "engine/sdl/ImGuiDebugPanel.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/Window.h"

union SDL_Event;

namespace sw {

class Engine;
class ImGuiLayer;
class Scene;
class SceneRenderer;
class UiRenderer;

struct WindowedAppOptions {
    WindowOptions window;
    int frames = 0;          // stop after this many frames; 0: when the window closes
    std::string screenshot;  // a PNG of the last frame, when set (with `frames`)
    // A one-line notice along the bottom of the window while it returns text (asked every
    // frame, so it returns a kept text and allocates nothing).
    const char* (*notice)() = nullptr;
    // Frames back to back, without vsync or pacing, each stepping the game by exactly
    // 1/kDefaultFrameRate: a soak or a benchmark plays as fast as the machine draws.
    bool unpaced = false;
};

// The windowed game's frame loop: SDL events into the engine's input, one engine step per
// frame with the measured real delta, the scene and the UI drawn, the swap, and frame
// pacing. The window is the screen: its size reaches the device, the cameras and the
// input mapping, and follows resizes. Its ImGui debug panel is the platform's while the
// app lives; F1 or the backquote key opens and closes it, and while open it takes the
// pointer and keys it wants before the game sees them.
class WindowedApp {
public:
    // Frames that took longer (a stall, a debugger) advance the game by this much.
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;
    static constexpr int kDefaultFrameRate = 60;

    // Null, with the reason, when the window or its renderers cannot be made.
    static std::unique_ptr<WindowedApp> Create(const WindowedAppOptions& options,
                                               std::string& error);
    ~WindowedApp();
    WindowedApp(const WindowedApp&) = delete;
    WindowedApp& operator=(const WindowedApp&) = delete;

    // Gives the engine the device mixer (the headless backend stays if no device opens)
    // and the window's size. Call once the engine exists, before loading scenes.
    void Attach(Engine& engine);
    // Runs until the window closes, the game quits or the frame budget is spent; the exit
    // status (non-zero when a requested screenshot failed).
    int Run(Engine& engine);

    // For a loop that steps the engine itself (the autopilot's), after each step: draws the
    // frame, swaps, paces and reads the events for the next one. False when the loop should
    // end (window closed, game quit, frame budget spent); then call Finish.
    bool AfterStep(Engine& engine);
    // Reports the quit to the game (once) and returns the exit status, as Run does at its end.
    int Finish();
    // Draws the current state of the game and saves it as a PNG, without presenting it.
    bool SaveScreenshot(const std::string& path);

    Window& window() { return *window_; }
    ImGuiDebugPanel& debugPanel() { return debugPanel_; }
    SceneRenderer& sceneRenderer() { return *scene_; }
    const FrameStats& stats() const { return stats_; }
    int framesRun() const { return framesRun_; }

private:
    explicit WindowedApp(const WindowedAppOptions& options);
    // False once the window was closed.
    bool PumpEvents(Engine& engine);
    // True when the event was a key that opens or closes the debug panel.
    bool ToggleDebugPanel(const SDL_Event& event);
    // Scene, UI and (when open) the debug panel; the draw calls.
    int Draw();
    // Draws and presents the stepped frame; false when the loop should end.
    bool EndFrame(Engine& engine);
    void ApplySize();
    // A new active scene means the last one's objects are gone: their freed heap goes back;
    // so does heap freed within a level beyond kTrimAfterFreedBytes (checked every
    // kTrimCheckEveryFrames).
    void ReleaseFreedMemory(Engine& engine);
    static constexpr int kTrimCheckEveryFrames = 120;
    static constexpr size_t kTrimAfterFreedBytes = size_t{8} << 20;
    // The game's frame rate target and display refreshes per swap (0: no vsync).
    void ApplyFrameRate(int fps, int vSyncCount);

    WindowedAppOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<ImGuiLayer> imgui_;
    ImGuiDebugPanel debugPanel_;
    IDebugPanel* previousDebugPanel_ = nullptr;
    FrameStats stats_;
    FramePacer::Clock::time_point frameStart_{};
    double delta_ = 1.0 / kDefaultFrameRate;
    int status_ = 0;
    SdlInput input_;
    FramePacer pacer_{kDefaultFrameRate};
    int frameRate_ = 0;
    int vSyncCount_ = -1;
    int framesRun_ = 0;
    const Scene* activeScene_ = nullptr;
    size_t freeAfterTrim_ = 0;  // free heap bytes right after the last trim
    DesktopUrlOpener urlOpener_;
    IUrlOpener* previousUrlOpener_ = nullptr;
};

}  // namespace sw
