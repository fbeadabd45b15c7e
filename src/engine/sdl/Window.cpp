/*
 * Opens an SDL window with an OpenGL context and reports why when neither kind of context works.
 * Open tries the entries of kFlavours in order and keeps the first that yields a context; the
 * destructor undoes whatever Open got done, including after a failure halfway. Each frame is then
 * meant to run as a wait for the last fence, the drawing, and a swap that plants the next fence.
 * SetFrameRateTarget decides how many display refreshes a swap waits for and records what the
 * driver really took on.
 */
#include "engine/sdl/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace sw {

namespace {

// Mesa unloads its driver at exit without freeing its one-time allocations, which the leak
// checker of sanitizer builds then reports as ours; kept loaded, they stay reachable.
void PinGraphicsDriver() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // An empty name matches none of the parts below, so such an entry is passed over.
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            for (const char* part : {"/dri/", "libEGL", "libGL", "libglapi", "LLVM"})
                if (name.find(part) != std::string::npos)
                    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

struct ContextFlavour {
    int profile;
    int major;
    int minor;
    const char* label;
};

// Desktop core first; ES 3.0 serves drivers (and EGL setups) that only offer that.
constexpr ContextFlavour kFlavours[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
};

// Must run before SDL_CreateWindow, which reads these attributes to pick the window's pixel
// format. The reset clears what a failed attempt left behind.
void SetAttributes(const ContextFlavour& f) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, f.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, f.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, f.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (options.width <= 0 || options.height <= 0) {
        error = "Window: invalid size " + std::to_string(options.width) + "x" +
                std::to_string(options.height);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("Window: SDL video init failed: ") + SDL_GetError();
        return nullptr;
    }
    // Created only once SDL is up, because the destructor shuts the subsystems down again on every
    // later return.
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    std::string attempts;
    for (const ContextFlavour& f : kFlavours) {
        SetAttributes(f);
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->gles_ = f.profile == SDL_GL_CONTEXT_PROFILE_ES;
            break;
        }
        // The error text is taken before SDL_DestroyWindow, which could replace it. The window
        // goes too, since the next flavour needs one made with its own attributes.
        attempts += std::string(attempts.empty() ? "" : "; ") + f.label + ": " + SDL_GetError();
        if (w->window_) SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) {
        error = "Window: no OpenGL context (" + attempts + ")";
        return nullptr;  // the destructor releases the video subsystem
    }
    // The GL calls below, glGetString among them, need a current context.
    SDL_GL_MakeCurrent(w->window_, w->context_);
    PinGraphicsDriver();
    Log::Info(std::string("Window: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
              " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + " (" +
              SDL_GetCurrentVideoDriver() + ")");
    w->vsyncRequested_ = options.vsync;
    // No target yet: the interval becomes 1 with vsync and 0 without.
    w->SetFrameRateTarget(0);
    return w;
}

Window::~Window() {
    // Otherwise the context takes its fence with it.
    if (frameFence_ && SDL_GL_GetCurrentContext() == context_)
        glDeleteSync(static_cast<GLsync>(frameFence_));
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::size() const {
    glm::ivec2 s{0};
    SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 s{0};
    SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

// The interval is the refresh rate over fps, rounded, and never under minRefreshes. At 60 fps a
// 144 Hz display gives 2.4, so 2; a 60 Hz display is under twice the target and stays at 1.
// Without vsync, or with minRefreshes at 0, the result is 0 whatever the display.
bool Window::SetFrameRateTarget(int fps, int minRefreshes) {
    int interval = std::max(minRefreshes, 1);
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // A fast display waits several refreshes per frame so the game keeps its own rate.
    if (fps > 0 && display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
        mode.refresh_rate >= 2 * fps)
        interval = std::max(
            interval, static_cast<int>(std::lround(static_cast<double>(mode.refresh_rate) / fps)));
    if (!vsyncRequested_ || minRefreshes <= 0) interval = 0;
    SDL_GL_SetSwapInterval(interval);
    // Some drivers accept an interval and ignore it; believe only what they report back.
    swapInterval_ = std::max(SDL_GL_GetSwapInterval(), 0);
    vsync_ = swapInterval_ > 0;
    return vsync_;
}

bool Window::ParseSize(std::string_view text, glm::ivec2& size) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    const auto side = [](std::string_view digits, int& out) {
        // Five digits keep v at 99999 or less, so the sum cannot overflow before the range check.
        if (digits.empty() || digits.size() > 5) return false;
        int v = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        out = v;
        return v >= 1 && v <= kMaxSide;
    };
    glm::ivec2 parsed;
    // Parsed into a local first, so a bad second side leaves the caller's size untouched. In
    // "1x2x3" the second side is "2x3" and fails.
    if (!side(text.substr(0, x), parsed.x) || !side(text.substr(x + 1), parsed.y)) return false;
    size = parsed;
    return true;
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
    // One fence is held at a time; WaitForPresentedFrame clears it to make room for the next.
    if (!frameFence_) frameFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void Window::WaitForPresentedFrame() {
    if (!frameFence_) return;
    auto fence = static_cast<GLsync>(frameFence_);
    // The flush bit sends the fence itself to the driver; an unflushed fence might not signal
    // before the timeout. After a timeout the fence is dropped all the same and the game draws on.
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameFenceTimeoutNs);
    glDeleteSync(fence);
    frameFence_ = nullptr;
}

}  // namespace sw
