#pragma once

#include <memory>
#include <string>

#include "engine/platform/DesktopUrlOpener.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/Window.h"

namespace sw {

class Engine;
class SceneRenderer;
class UiRenderer;

struct WindowedAppOptions {
    WindowOptions window;
    int frames = 0;          // stop after this many frames; 0: when the window closes
    std::string screenshot;  // a PNG of the last frame, when set (with `frames`)
};

// The windowed game's frame loop: SDL events into the engine's input, one engine step per
// frame with the measured real delta, the scene and the UI drawn, the swap, and frame
// pacing. The window is the screen: its size reaches the device, the cameras and the
// input mapping, and follows resizes.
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

    Window& window() { return *window_; }
    int framesRun() const { return framesRun_; }

private:
    explicit WindowedApp(const WindowedAppOptions& options);
    // False once the window was closed.
    bool PumpEvents(Engine& engine);
    void ApplySize();
    void ApplyFrameRate(int fps);

    WindowedAppOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    SdlInput input_;
    FramePacer pacer_{kDefaultFrameRate};
    int frameRate_ = 0;
    int framesRun_ = 0;
    DesktopUrlOpener urlOpener_;
    IUrlOpener* previousUrlOpener_ = nullptr;
};

}  // namespace sw
