#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/DesktopDevice.h"
#include "engine/sdl/FrameStats.h"
#include "engine/web/AnimationFramePacer.h"
#include "engine/web/BrowserUrlOpener.h"
#include "engine/web/WebInput.h"

namespace sw {

class Engine;
class IDevice;
class SceneRenderer;
class UiRenderer;

// The game in a browser page: a WebGL 2 context on the page's canvas drawn by the same
// scene and UI renderers as the desktop's, the canvas filling its box at the device's pixel
// ratio (at most kMaxPixelRatio), pointer and key input, sound, the device's language, and frames
// on the browser's animation frame paced to the game's target rate (60 unless Application says
// otherwise).
class WebApp {
public:
    static constexpr const char* kCanvas = "#canvas";
    // Frames that took longer (a hidden tab, a stall) advance the game by this much.
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;
    static constexpr int kDefaultFrameRate = 60;
    // Unpaced (a simulation as fast as the page goes), one frame in this many is drawn.
    static constexpr int kUnpacedDrawEvery = 8;
    // Backing-store pixels per CSS pixel at most: a phone's panel (2-3 device pixels per CSS
    // pixel) is stretched from fewer, as phone games render, so the GPU fills a quarter to a
    // ninth of the pixels. The drag maps CSS to these pixels, so it steers as before.
    static constexpr double kMaxPixelRatio = 1.0;
    // A quarter of the desktop's shadow map texels (cleared and filled every frame).
    static constexpr int kShadowMapSize = 1024;

    // Null, with the reason, when the browser has no WebGL 2 or the renderers fail.
    static std::unique_ptr<WebApp> Create(std::string& error);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // Gives the engine the browser's sound, the input and the canvas size. Call once the
    // engine exists, before loading scenes.
    void Attach(Engine& engine);
    // Runs frames from the browser's frame loop: on each animation frame due at the target
    // rate (or, unpaced, as often as the page can, drawing one
    // frame in kUnpacedDrawEvery), `frame` advances the game by the given
    // real delta, then the frame is drawn. When `frame` returns false the loop ends and
    // `done` runs. Returns at once; the loop outlives the call.
    using FrameFn = std::function<bool(double delta)>;
    void Start(FrameFn frame, std::function<void()> done, bool paced);

    const FrameStats& stats() const { return stats_; }
    int framesRun() const { return framesRun_; }
    glm::ivec2 pixels() const { return pixels_; }
    // The WebAssembly memory in use, in MiB.
    static double MemoryMiB();

private:
    WebApp();
    static void OnFrame(void* self);
    void Frame();
    void ApplySize();
    int Draw();
    void EndFrame(double frameStartMs, int drawCalls);

    int context_ = 0;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    WebInput input_;
    DesktopDevice device_;
    IDevice* previousDevice_ = nullptr;
    BrowserUrlOpener urlOpener_;
    IUrlOpener* previousUrlOpener_ = nullptr;
    glm::ivec2 pixels_{0};
    glm::vec2 cssSize_{0.0f};
    bool paced_ = true;
    FrameFn frame_;
    std::function<void()> done_;
    FrameStats stats_;
    double lastFrameMs_ = 0.0;
    AnimationFramePacer pacer_;
    int framesRun_ = 0;
};

}  // namespace sw
