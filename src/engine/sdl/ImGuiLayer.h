#pragma once

#include <array>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/sdl/GpuBuffer.h"
#include "engine/sdl/ShaderProgram.h"
#include "engine/sdl/Texture2D.h"
#include "engine/sdl/VertexArray.h"

union SDL_Event;
struct ImGuiContext;
struct ImDrawData;

namespace sw {

class Window;

// Dear ImGui over the game: its context, SDL input fed event by event, and its
// draw lists drawn with our own GL wrappers (one shader body for desktop GL and GLES, as
// the game's renderers). The font atlas holds Latin and common Simplified Chinese glyphs
// and is built on the first frame.
class ImGuiLayer {
public:
    static constexpr float kFontPixels = 16.0f;

    // Null, with the reason, when the shader does not build or the font cannot be read.
    static std::unique_ptr<ImGuiLayer> Create(Window& window, const std::string& fontPath,
                                              std::string& error);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Feeds one event to ImGui; true when ImGui wants it for itself (the pointer is over
    // one of its windows, or a field of it has the keyboard), so the game must not see it.
    bool ProcessEvent(const SDL_Event& event);
    void NewFrame();
    // Whether a text field of ImGui has the keyboard (as of its last frame).
    bool wantsText() const;
    // Ends the frame and draws it over what is in the bound framebuffer.
    void Render(glm::ivec2 pixels);
    // Draw calls of the last Render.
    int drawCalls() const { return drawCalls_; }

private:
    explicit ImGuiLayer(Window& window);
    void Draw(const ImDrawData& data, glm::ivec2 pixels);
    void BuildFont();

    Window& window_;
    ImGuiContext* context_ = nullptr;
    glm::vec2 mouse_{-FLT_MAX, -FLT_MAX};  // window coordinates, y down
    std::array<bool, 3> held_{};
    std::array<bool, 3> pressed_{};
    uint64_t lastFrame_ = 0;
    std::unique_ptr<ShaderProgram> shader_;
    ShaderProgram::Handle projection_ = -1;
    ShaderProgram::Handle texture_ = -1;
    std::string fontPath_;
    std::unique_ptr<Texture2D> fontTexture_;  // null until the first frame
    GpuBuffer vertices_;
    GpuBuffer indices_;
    VertexArray vao_;
    int drawCalls_ = 0;
};

}  // namespace sw
