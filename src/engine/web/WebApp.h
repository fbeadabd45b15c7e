#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/DesktopDevice.h"
#include "engine/sdl/FrameStats.h"
#include "engine/web/BrowserUrlOpener.h"
#include "engine/web/WebInput.h"

namespace sw {

class Engine;
class IDevice;
class SceneRenderer;
class UiRenderer;

// The game in a browser page: a WebGL 2 context on the page's canvas drawn by the same
// scene and UI renderers as the desktop's, the canvas filling its box at the device's pixel
// ratio, pointer and key input, sound, the device's language, and frames on the browser's
// animation frame paced to the game's target rate (60 unless Application says otherwise).
class WebApp {
public:
    static constexpr const char* kCanvas = "#canvas";
    // Frames that took longer (a hidden tab, a stall) advance the game by this much.
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;
    static constexpr int kDefaultFrameRate = 60;

    // Null, with the reason, when the browser has no WebGL 2 or the renderers fail.
    static std::unique_ptr<WebApp> Create(std::string& error);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // Gives the engine the browser's sound, the input and the canvas size. Call once the
    // engine exists, before loading scenes.
    void Attach(Engine& engine);
    // The player's loop: one paced frame per animation frame, stepped by the measured delta.
    // `afterFrame` runs after each drawn frame. Returns when the game quits.
    template <class AfterFrame>
    void Run(Engine& engine, AfterFrame&& afterFrame) {
        while (!StepFrame(engine)) afterFrame();
    }
    // For a loop that steps the engine itself (the autopilot's), after each step: draws the
    // frame and waits for the next one: the next paced animation frame, or when unpaced just
    // a turn of the browser's event loop (as fast as the page can go). False once the game
    // asked to quit.
    bool AfterStep(Engine& engine);
    void SetPaced(bool paced) { paced_ = paced; }

    const FrameStats& stats() const { return stats_; }
    int framesRun() const { return framesRun_; }
    glm::ivec2 pixels() const { return pixels_; }
    // The WebAssembly memory in use, in MiB.
    static double MemoryMiB();

private:
    WebApp() : input_(kCanvas) {}
    // One frame of the player's loop; true once the game quit.
    bool StepFrame(Engine& engine);
    // Waits until the next animation frame due at the target rate; its time in ms.
    double WaitForPacedFrame();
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
    FrameStats stats_;
    double lastFrameMs_ = 0.0;
    double frameStartMs_ = 0.0;
    int framesRun_ = 0;
};

}  // namespace sw
