#include "engine/web/WebApp.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/heap.h>
#include <emscripten/html5.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/sdl/Font.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/UiRenderer.h"
#include "engine/web/LocalStorage.h"
#include "engine/web/WebAudioBackend.h"

// clang-format off
EM_JS(char*, sw_web_language, (), {
    const language = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    const size = lengthBytesUTF8(language) + 1;
    const out = _malloc(size);
    stringToUTF8(language, out, size);
    return out;
});
// clang-format on

// clang-format off
EM_JS(char*, sw_web_random_id, (), {
    const bytes = new Uint8Array(16);
    crypto.getRandomValues(bytes);
    const id = Array.from(bytes, function(b) { return b.toString(16).padStart(2, "0"); }).join("");
    const out = _malloc(id.length + 1);
    stringToUTF8(id, out, id.length + 1);
    return out;
});
// clang-format on

// clang-format off
// The GPU behind WebGL as the browser names it ("ANGLE (..., llvmpipe ...)"); empty where it
// does not say.
EM_JS(char*, sw_web_gpu_name, (), {
    const gl = GL.currentContext && GL.currentContext.GLctx;
    const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    const name = (info && gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) || "";
    const size = lengthBytesUTF8(name) + 1;
    const out = _malloc(size);
    stringToUTF8(name, out, size);
    return out;
});
// clang-format on

namespace sw {

namespace {

constexpr const char* kDeviceIdKey = "stackwich.device_id";

// Rasterisers on the CPU, which a browser uses when it has no GPU it trusts.
bool IsSoftwareGpu(const std::string& name) {
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

std::string TakeString(char* text) {
    std::string s(text ? text : "");
    free(text);
    return s;
}

// The browser has no device id to give; one made at the first visit is kept in storage,
// and a storage that keeps nothing reports none, as a phone that refuses to tell.
DesktopDeviceOptions DeviceOptions() {
    DesktopDeviceOptions options;
    LocalStorage storage;
    if (!storage.available()) {
        options.idSource = DeviceIdSource::Unavailable;
        return options;
    }
    std::optional<std::string> id = storage.Read(kDeviceIdKey);
    if (!id || id->empty()) {
        id = TakeString(sw_web_random_id());
        storage.Write(kDeviceIdKey, *id);
    }
    options.idSource = DeviceIdSource::Fixed;
    options.fixedId = *id;
    return options;
}

}  // namespace

WebApp::WebApp() : input_(kCanvas) {}

std::unique_ptr<WebApp> WebApp::Create(std::string& error) {
    std::unique_ptr<WebApp> app(new WebApp());
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    app->context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    if (app->context_ <= 0) {
        error = "This browser cannot show the game: it has no WebGL 2";
        return nullptr;
    }
    emscripten_webgl_make_context_current(app->context_);
    const std::string gpu = TakeString(sw_web_gpu_name());
    Log::Info(std::string("WebGL: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
              ", " + (gpu.empty() ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : gpu));
    app->scene_ = SceneRenderer::Create(error, kShadowMapSize);
    if (!app->scene_) return nullptr;
    // The shadow pass and its lookups take a CPU rasteriser (in the browser's GPU process)
    // past a 60 fps frame on their own; without them it holds the rate.
    if (IsSoftwareGpu(gpu)) {
        app->scene_->shadows = false;
        Log::Info("WebGL: a software rasteriser; shadows are off");
    }
    app->ui_ = UiRenderer::Create(Font::kDefaultPath, error);
    if (!app->ui_) return nullptr;
    app->device_ = DesktopDevice(DeviceOptions());
    const std::string language = TakeString(sw_web_language());
    app->device_.SetLanguage(SystemLanguageFromLocale(language));
    app->previousDevice_ = Platform::Install<IDevice>(&app->device_);
    app->previousUrlOpener_ = Platform::Install<IUrlOpener>(&app->urlOpener_);
    app->ApplySize();
    return app;
}

WebApp::~WebApp() {
    if (&Platform::Device() == &device_) Platform::Install<IDevice>(previousDevice_);
    if (&Platform::UrlOpener() == &urlOpener_) Platform::Install<IUrlOpener>(previousUrlOpener_);
    ui_.reset();
    scene_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebApp::Attach(Engine& engine) {
    std::string error;
    if (auto backend = WebAudioBackend::Open(error))
        engine.Service<AudioSystem>().SetBackend(std::move(backend));
    else
        Log::Warning(error + "; sound stays silent");
    input_.Attach(&engine.Service<InputState>());
    pixels_ = {0, 0};
    ApplySize();
}

double WebApp::MemoryMiB() {
    return static_cast<double>(emscripten_get_heap_size()) / (1024.0 * 1024.0);
}

void WebApp::ApplySize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
    const glm::ivec2 pixels(static_cast<int>(cssW * ratio + 0.5),
                            static_cast<int>(cssH * ratio + 0.5));
    const glm::vec2 css(static_cast<float>(cssW), static_cast<float>(cssH));
    if (pixels == pixels_ && css == cssSize_) return;
    pixels_ = pixels;
    cssSize_ = css;
    input_.SetCanvasSize(css, pixels);
    if (pixels.x <= 0 || pixels.y <= 0) return;  // hidden
    emscripten_set_canvas_element_size(kCanvas, pixels.x, pixels.y);
    device_.SetScreenSize(pixels.x, pixels.y);
    Camera::SetScreenSize(pixels.x, pixels.y);
}

int WebApp::Draw() {
    if (pixels_.x <= 0 || pixels_.y <= 0) return 0;
    scene_->Render(pixels_, SceneRenderer::Cameras::World);
    int drawCalls = scene_->stats().totalDrawCalls();
    ui_->Render(pixels_);
    drawCalls += ui_->stats().drawCalls;
    // Models shown on panels (the result's food list) stand over the UI.
    scene_->Render(pixels_, SceneRenderer::Cameras::Overlay);
    return drawCalls + scene_->stats().totalDrawCalls();
}

void WebApp::EndFrame(double frameStartMs, int drawCalls) {
    const double now = emscripten_get_now();
    ++framesRun_;
    // The first frame also carries the scene loading before it.
    if (framesRun_ > 1)
        stats_.Record((frameStartMs - lastFrameMs_) / 1000.0, (now - frameStartMs) / 1000.0,
                      drawCalls);
    lastFrameMs_ = frameStartMs;
}

void WebApp::Start(FrameFn frame, std::function<void()> done, bool paced) {
    frame_ = std::move(frame);
    done_ = std::move(done);
    paced_ = paced;
    // Paced: every animation frame, of which Frame takes those due. Unpaced: the browser's
    // immediate turn (a message to the page), as fast as it goes.
    emscripten_set_main_loop_arg(&WebApp::OnFrame, this, 0, 0);
    if (!paced) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

void WebApp::OnFrame(void* self) {
    static_cast<WebApp*>(self)->Frame();
}

void WebApp::Frame() {
    const double now = emscripten_get_now();
    if (paced_) {
        const int fps =
            Application::targetFrameRate() > 0 ? Application::targetFrameRate() : kDefaultFrameRate;
        if (!pacer_.Take(now, fps)) return;
    }
    const double delta = framesRun_ == 0 ? 1.0 / kDefaultFrameRate : (now - lastFrameMs_) / 1000.0;
    ApplySize();
    const bool go = frame_(std::min(delta, kMaxDeltaTime));
    // Unpaced, the page would wait on the (software) GPU for every frame: it draws some.
    const bool draw = paced_ || !go || framesRun_ % kUnpacedDrawEvery == 0;
    EndFrame(now, draw ? Draw() : 0);
    if (go) return;
    emscripten_cancel_main_loop();
    if (done_) done_();
}

}  // namespace sw
