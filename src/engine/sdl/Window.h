#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

struct SDL_Window;

namespace sw {

struct WindowOptions {
    std::string title = "Stackwich";
    // Portrait phone proportions unless the player asks otherwise.
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
};

// The game window and its OpenGL context: 3.3 core where the driver offers it, else
// OpenGL ES 3.0. Shaders are written once for the common subset (see ShaderProgram).
// Under SDL_VIDEODRIVER=offscreen the window is an EGL surface with no display at all.
class Window {
public:
    static constexpr int kMaxSide = 16384;
    // The longest a wait for the presented frame lasts (a hung driver must not hang the game).
    static constexpr uint64_t kFrameFenceTimeoutNs = 1'000'000'000;

    // Null with the reason when no window or context can be made.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    // "WxH" (e.g. "540x960"), each side 1..kMaxSide; false for anything else.
    static bool ParseSize(std::string_view text, glm::ivec2& size);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    // In window coordinates (what mouse events report).
    glm::ivec2 size() const;
    // In pixels (what GL renders to); larger than size() on high-density displays.
    glm::ivec2 drawableSize() const;
    bool isGles() const { return gles_; }
    // Whether swaps wait for the display; when not, the app paces frames itself.
    bool vsync() const { return vsync_; }
    // Display refreshes per swap (more than one to hold the target rate on fast displays).
    int swapInterval() const { return swapInterval_; }

    // Asks for the swap interval that best matches a target frame rate, waiting at least
    // `minRefreshes` display refreshes per swap (0: never wait); false when swaps do not
    // wait for the display.
    bool SetFrameRateTarget(int fps, int minRefreshes = 1);
    void SwapBuffers();
    // Waits until the driver has finished the last presented frame. Called before drawing
    // the next one, so the game's step still overlaps the driver's work but frames never
    // queue up: a driver that runs behind (a software rasteriser on a busy machine) would
    // otherwise hold every queued frame's commands and buffers at once.
    void WaitForPresentedFrame();
    // Makes this window's context the current one (after another window's was).
    void MakeCurrent();

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool vsync_ = false;
    bool vsyncRequested_ = true;
    int swapInterval_ = 0;
    void* frameFence_ = nullptr;  // GLsync of the last presented frame
};

}  // namespace sw
