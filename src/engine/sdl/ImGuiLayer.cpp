/*
 * Runs one Dear ImGui context on top of an SDL window and draws its output with GL. Create builds
 * the shader, the context and the vertex layout. After that, SDL events go through ProcessEvent,
 * which keeps pointer and button state in the layer and writes wheel, text and key input straight
 * into ImGui's IO. NewFrame copies the kept state into the IO and opens the frame, widgets are
 * issued, then Render closes the frame and passes the draw lists to Draw. Render therefore needs a
 * NewFrame before it.
 */
#include "engine/sdl/ImGuiLayer.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <filesystem>
#include <utility>

#include "engine/core/Log.h"
#include "engine/sdl/Window.h"

namespace sw {

namespace {

// These must equal the layout locations written in kVertex; Create uses them to attach the fields
// of ImDrawVert.
constexpr uint32_t kPosition = 0;
constexpr uint32_t kUv = 1;
constexpr uint32_t kColour = 2;

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_uv = a_uv;
    v_colour = a_colour;
}
)";

// Only the red channel is read, so any other texture handed to ImGui would show as coverage tinted
// by the vertex colour, not in its own colours.
constexpr const char* kFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() {
    // The font atlas is the only texture: coverage in red, shapes use its white texels.
    o_colour = vec4(v_colour.rgb, v_colour.a * texture(u_texture, v_uv).r);
}
)";

// Makes a layer's context current for the span of a call (tests may hold several).
class ContextScope {
public:
    // The initialiser reads the old context before the body replaces it, so nested scopes unwind
    // in reverse order and each restores what it found.
    explicit ContextScope(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(previous_); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ImGuiContext* previous_;
};

}  // namespace

ImGuiLayer::ImGuiLayer(Window& window)
    : window_(window),
      vertices_(GpuBuffer::Kind::Vertex, GpuBuffer::Usage::Stream),
      indices_(GpuBuffer::Kind::Index, GpuBuffer::Usage::Stream) {}

// Builds in an order that keeps failure simple: the shader comes first, so if it fails there is no
// context to destroy. Any later early return lets the unique_ptr run the destructor, which frees
// the context.
std::unique_ptr<ImGuiLayer> ImGuiLayer::Create(Window& window, const std::string& fontPath,
                                               std::string& error) {
    std::unique_ptr<ImGuiLayer> layer(new ImGuiLayer(window));
    layer->shader_ = ShaderProgram::Create("ImGui", kVertex, kFragment, error);
    if (!layer->shader_) return nullptr;
    layer->projection_ = layer->shader_->Find("u_projection");
    layer->texture_ = layer->shader_->Find("u_texture");

    IMGUI_CHECKVERSION();
    layer->context_ = ImGui::CreateContext();
    // Declared after layer, so on every return it is destroyed first and restores the previous
    // context before a failed layer destroys its own.
    ContextScope scope(layer->context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to wherever the game was started
    io.LogFilename = nullptr;
    io.BackendRendererName = "stackwich";
    ImGui::StyleColorsDark();

    // The error_code overload reports a bad path as false instead of throwing. Only the file's
    // presence is checked here; its contents are first read in BuildFont, which has its own
    // fallback.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fontPath, ec)) {
        error = "ImGuiLayer: no font at " + fontPath;
        return nullptr;
    }
    layer->fontPath_ = fontPath;
    io.BackendPlatformName = "stackwich-sdl";
    // Without this flag ImGui does not emit draws with a vertex offset, which Draw relies on
    // because it passes only an index offset.
    io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
    // KeyMap tells ImGui which slot of KeysDown holds each named key. ProcessEvent fills KeysDown
    // by SDL scancode, so the values here must be scancodes and not keycodes. The letters serve
    // the text field shortcuts such as copy, paste and undo.
    constexpr std::pair<ImGuiKey, SDL_Scancode> kKeys[] = {
        {ImGuiKey_Tab, SDL_SCANCODE_TAB},
        {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
        {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
        {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
        {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},
        {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
        {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN},
        {ImGuiKey_Home, SDL_SCANCODE_HOME},
        {ImGuiKey_End, SDL_SCANCODE_END},
        {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
        {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
        {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
        {ImGuiKey_Space, SDL_SCANCODE_SPACE},
        {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
        {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
        {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
        {ImGuiKey_A, SDL_SCANCODE_A},
        {ImGuiKey_C, SDL_SCANCODE_C},
        {ImGuiKey_V, SDL_SCANCODE_V},
        {ImGuiKey_X, SDL_SCANCODE_X},
        {ImGuiKey_Y, SDL_SCANCODE_Y},
        {ImGuiKey_Z, SDL_SCANCODE_Z},
    };
    for (const auto& [key, scancode] : kKeys) io.KeyMap[key] = scancode;

    using T = VertexArray::Type;
    layer->vao_.Attribute(layer->vertices_, kPosition, 2, T::Float, sizeof(ImDrawVert),
                          offsetof(ImDrawVert, pos));
    layer->vao_.Attribute(layer->vertices_, kUv, 2, T::Float, sizeof(ImDrawVert),
                          offsetof(ImDrawVert, uv));
    // ImGui packs a colour into four bytes; normalising maps 0-255 to 0.0-1.0, so the shader gets
    // an ordinary vec4.
    layer->vao_.Attribute(layer->vertices_, kColour, 4, T::UnsignedByteNormalized,
                          sizeof(ImDrawVert), offsetof(ImDrawVert, col));
    layer->vao_.SetIndexBuffer(layer->indices_);
    // Unbinding keeps later buffer setup elsewhere from changing this vertex array's index buffer.
    glBindVertexArray(0);
    return layer;
}

// The context is null when Create stopped at the shader. The body runs before the members are
// destroyed, so the font texture outlives the context that holds its pointer.
ImGuiLayer::~ImGuiLayer() {
    if (!context_) return;
    ImGui::DestroyContext(context_);
}

// Works in two steps: the first switch records the input, the second decides who owns the event.
// Input is recorded even when the game gets the event too. The Want flags were computed by the
// last NewFrame, so the answer reflects that frame's windows and not the effect of this event.
bool ImGuiLayer::ProcessEvent(const SDL_Event& e) {
    ContextScope scope(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Event driven rather than polled, so input pushed by a test or a touch screen counts.
    // Touches arrive as the mouse events SDL makes of them.
    switch (e.type) {
        case SDL_MOUSEMOTION:
            mouse_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            mouse_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            // Maps to ImGui's button order: left 0, right 1, middle 2. Other buttons give -1 and
            // are not recorded, though pressing one over an ImGui window is still reported as
            // captured below.
            const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                          : e.button.button == SDL_BUTTON_RIGHT  ? 1
                          : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                 : -1;
            if (b < 0) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            held_[static_cast<size_t>(b)] = down;
            // A click shorter than a frame still reads as held for one frame.
            if (down) pressed_[static_cast<size_t>(b)] = true;
            break;
        }
        case SDL_MOUSEWHEEL:
            // Only the sign of the wheel movement counts, so an event with y = 3 adds one step, as
            // y = 1 does. Several events between two frames add up.
            io.MouseWheelH += static_cast<float>((e.wheel.x > 0) - (e.wheel.x < 0));
            io.MouseWheel += static_cast<float>((e.wheel.y > 0) - (e.wheel.y < 0));
            break;
        case SDL_TEXTINPUT:
            io.AddInputCharactersUTF8(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The bounds check guards the KeysDown array; a scancode outside it is dropped, but
            // the modifiers are still updated.
            const int key = e.key.keysym.scancode;
            if (key >= 0 && key < IM_ARRAYSIZE(io.KeysDown))
                io.KeysDown[key] = e.type == SDL_KEYDOWN;
            const Uint16 mod = e.key.keysym.mod;
            io.KeyShift = (mod & KMOD_SHIFT) != 0;
            io.KeyCtrl = (mod & KMOD_CTRL) != 0;
            io.KeyAlt = (mod & KMOD_ALT) != 0;
            io.KeySuper = (mod & KMOD_GUI) != 0;
            break;
        }
        case SDL_WINDOWEVENT:
            // ImGui reads -FLT_MAX as no mouse, so nothing stays hovered once the pointer has left
            // the window.
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) mouse_ = {-FLT_MAX, -FLT_MAX};
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases that happen while another window has the focus do not arrive here, so
                // everything held is let go now.
                held_.fill(false);
                std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
            }
            break;
        default:
            break;
    }
    // Releases always reach the game too: a press it saw must not stay held.
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
            return io.WantCaptureKeyboard;
        case SDL_TEXTINPUT:
            return io.WantTextInput;
        default:
            return false;
    }
}

bool ImGuiLayer::wantsText() const {
    ContextScope scope(context_);
    return ImGui::GetIO().WantTextInput;
}

// Expects the layer's context to be current; NewFrame calls it inside its ContextScope. It loads
// the glyphs, rasterises them into a one-byte-per-texel atlas, uploads that as an R8 texture and
// gives ImGui the pointer.
void ImGuiLayer::BuildFont() {
    ImGuiIO& io = ImGui::GetIO();
    // Option labels and values may be Chinese, like the game's own text. Built on first
    // use: the atlas of common ideographs is a few megabytes a game that never opens the
    // panel need not hold.
    ImFontConfig config;
    // One horizontal sample per pixel keeps the atlas narrower, which matters with thousands of
    // glyphs.
    config.OversampleH = 1;
    if (!io.Fonts->AddFontFromFileTTF(fontPath_.c_str(), kFontPixels, &config,
                                      io.Fonts->GetGlyphRangesChineseSimplifiedCommon())) {
        Log::Error("ImGuiLayer: cannot read the font " + fontPath_ + "; using ImGui's own");
        // The atlas is emptied first so that the default font is the only one in it. That font
        // lacks Chinese glyphs, so such labels then show a fallback character.
        io.Fonts->Clear();
        io.Fonts->AddFontDefault();
    }
    unsigned char* texels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsAlpha8(&texels, &width, &height);
    fontTexture_ = std::make_unique<Texture2D>(Texture2D::Format::R8, width, height,
                                               Texture2D::Filter::Linear);
    fontTexture_->Upload(0, 0, width, height, texels, width);
    // The texture id is the raw Texture2D pointer that Draw casts back, so fontTexture_ must stay
    // alive and unreplaced while ImGui can still emit draws.
    io.Fonts->SetTexID(static_cast<ImTextureID>(fontTexture_.get()));
    // The pixels now live in the GL texture. This frees ImGui's own copy and leaves the glyph
    // metrics for layout.
    io.Fonts->ClearTexData();
}

void ImGuiLayer::NewFrame() {
    ContextScope scope(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Must happen before ImGui::NewFrame, which needs a built atlas.
    if (!fontTexture_) BuildFont();
    const glm::ivec2 size = window_.size();
    const glm::ivec2 pixels = window_.drawableSize();
    io.DisplaySize = ImVec2(static_cast<float>(size.x), static_cast<float>(size.y));
    // A window of zero size would divide by zero, so the former scale is kept. Example: an 800x600
    // window with a 1600x1200 drawable gives a scale of 2 by 2.
    if (size.x > 0 && size.y > 0)
        io.DisplayFramebufferScale =
            ImVec2(static_cast<float>(pixels.x) / static_cast<float>(size.x),
                   static_cast<float>(pixels.y) / static_cast<float>(size.y));
    const uint64_t now = SDL_GetPerformanceCounter();
    // Zero in lastFrame_ marks the first frame, which has nothing to measure from and is taken as
    // a 60th of a second.
    io.DeltaTime = lastFrame_ == 0
                       ? 1.0f / 60.0f
                       : static_cast<float>(static_cast<double>(now - lastFrame_) /
                                            static_cast<double>(SDL_GetPerformanceFrequency()));
    // ImGui requires a positive time step; two calls within one counter tick would give 0.
    if (io.DeltaTime <= 0.0f) io.DeltaTime = 1.0f / 1000.0f;
    lastFrame_ = now;
    io.MousePos = ImVec2(mouse_.x, mouse_.y);
    for (size_t b = 0; b < held_.size(); ++b) {
        // A press and release between two frames leave held_ false and pressed_ true, so the
        // button reads down for this frame and up in the next. Clearing pressed_ here is what ends
        // the click.
        io.MouseDown[b] = held_[b] || pressed_[b];
        pressed_[b] = false;
    }
    ImGui::NewFrame();
}

// The target framebuffer must already be bound, and pixels should be the drawable size NewFrame
// saw: the viewport uses pixels, while the clip rectangles use the scale stored then.
void ImGuiLayer::Render(glm::ivec2 pixels) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    Draw(*ImGui::GetDrawData(), pixels);
    ImGui::SetCurrentContext(previous);
}

// Sets the GL state it needs, then issues one indexed draw per visible command. Blending and
// scissoring are turned off again at the end, but face culling and depth testing stay off, so the
// next renderer must enable what it needs.
void ImGuiLayer::Draw(const ImDrawData& data, glm::ivec2 pixels) {
    drawCalls_ = 0;
    if (pixels.x <= 0 || pixels.y <= 0 || data.DisplaySize.x <= 0 || data.DisplaySize.y <= 0)
        return;
    const glm::vec2 scale{data.FramebufferScale.x, data.FramebufferScale.y};
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // ImGui's y grows downwards.
    const glm::mat4 projection{{2.0f / (r - l), 0, 0, 0},
                               {0, 2.0f / (t - b), 0, 0},
                               {0, 0, -1, 0},
                               {(r + l) / (l - r), (t + b) / (b - t), 0, 1}};
    // The projection above maps the display rectangle to clip space. For 800x600 at origin 0, x =
    // 0 gives -1 and x = 800 gives 2 - 1 = 1, while y = 0 gives 1, the top, and y = 600 gives -1.
    glViewport(0, 0, pixels.x, pixels.y);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the destination alpha gathers coverage instead of being
    // scaled by the source alpha twice.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    shader_->Use();
    shader_->Set(projection_, projection);
    shader_->Set(texture_, 0);
    vao_.Bind();
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        vertices_.Upload(list.VtxBuffer.Data,
                         static_cast<size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        indices_.Upload(list.IdxBuffer.Data,
                        static_cast<size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                // ResetRenderState is a marker value and not a function that can be called, so it
                // has to be filtered out.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState)
                    cmd.UserCallback(&list, &cmd);
                continue;
            }
            const float x0 = (cmd.ClipRect.x - l) * scale.x, y0 = (cmd.ClipRect.y - t) * scale.y;
            const float x1 = (cmd.ClipRect.z - l) * scale.x, y1 = (cmd.ClipRect.w - t) * scale.y;
            // An empty clip rectangle shows nothing, and a negative width or height would be a GL
            // error.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL measures the scissor from the bottom edge. With 1200 pixel rows and a clip from
            // y0 = 200 to y1 = 400, the box starts at 800 and is 200 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(pixels.y) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            static_cast<const Texture2D*>(cmd.GetTexID())->Bind(0);
            // Without base-vertex draws (not in GLES 3.0) ImGui keeps each list's indices
            // within 16 bits, so VtxOffset stays 0.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
            ++drawCalls_;
        }
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace sw
