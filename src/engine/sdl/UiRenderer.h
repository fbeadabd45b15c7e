#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/sdl/GlyphAtlas.h"
#include "engine/sdl/GpuBuffer.h"
#include "engine/sdl/ShaderProgram.h"
#include "engine/sdl/TextLayout.h"
#include "engine/sdl/Texture2D.h"
#include "engine/sdl/VertexArray.h"
#include "engine/ui/Canvas.h"

namespace sw {

class Font;
class Image;
class Sprite;
class Text;

// Draws the UI over the scene: every root canvas of the engine in order, each graphic of
// its draw list back to front. Text labels are laid out from their styled runs with the
// glyph atlas, at the canvas scale so glyphs are rasterised at the pixels they cover;
// images are their sprite (or a plain rectangle) with horizontal, vertical and radial
// fills; a sprite with a nine-slice border keeps its corners (rounded panels stay round). One
// vertex upload per frame; a draw call per change of texture. A sprite's texture is freed
// when no frame drew it between two sweeps (every kSweepEveryFrames).
class UiRenderer {
public:
    static constexpr int64_t kSweepEveryFrames = 120;

    struct Stats {
        int drawCalls = 0;
        int quads = 0;  // glyphs and image pieces
    };

    // Null, with the reason, when the font or the shader cannot be made.
    static std::unique_ptr<UiRenderer> Create(const std::string& fontPath, std::string& error);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Over what is in the bound framebuffer, in a viewport of `pixels`.
    void Render(glm::ivec2 pixels);
    const Stats& stats() const { return stats_; }
    GlyphAtlas& atlas() { return atlas_; }

private:
    struct Vertex {
        glm::vec2 position;  // screen pixels
        glm::vec2 uv;        // texels for glyphs, 0..1 otherwise
        uint8_t colour[4];
    };
    enum class Source : uint8_t { Glyphs, White, Sprite };
    struct Batch {
        Source source;
        const Texture2D* texture;
        uint32_t first;
        uint32_t count;
    };
    struct SpriteTexture {
        std::weak_ptr<const Sprite> sprite;
        std::unique_ptr<Texture2D> texture;  // null: no such sprite (reported once)
        glm::vec2 size{0};
        glm::vec4 border{0.0f};  // nine-slice: left, bottom, right, top, in sprite pixels
        int64_t drawnFrame = 0;
    };

    explicit UiRenderer(std::shared_ptr<Font> font);
    void AddText(const Text& text, const Canvas::DrawItem& item);
    void AddImage(const Image& image, const Canvas::DrawItem& item);
    SpriteTexture* SpriteFor(const std::string& name);
    void Use(Source source, const Texture2D* texture);
    void Quad(const glm::mat4& toScreen, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
              glm::vec2 uvMax, const Color& colour);
    // Corners kept at the sprite's size (a pixel per canvas unit), edges and centre stretched.
    void Sliced(const glm::mat4& toScreen, const Rect& rect, const SpriteTexture& sprite,
                const Color& colour);
    void Radial(const Image& image, const glm::mat4& toScreen, const Rect& rect, glm::vec2 uvMin,
                glm::vec2 uvMax, const Color& colour);
    void Push(const glm::mat4& toScreen, glm::vec2 local, glm::vec2 uv, const uint8_t* colour);
    void UploadAtlas();
    void SweepSprites();

    GlyphAtlas atlas_;
    Texture2D atlasTexture_;
    Texture2D white_;
    std::unique_ptr<ShaderProgram> shader_;
    ShaderProgram::Handle projection_ = -1;
    ShaderProgram::Handle texelScale_ = -1;
    ShaderProgram::Handle alphaOnly_ = -1;
    ShaderProgram::Handle texture_ = -1;
    GpuBuffer vertices_;
    VertexArray vao_;
    std::unordered_map<std::string, SpriteTexture> sprites_;

    std::vector<Canvas::DrawItem> drawList_;
    std::vector<TextSpan> spans_;
    TextLayout layout_;
    std::vector<Vertex> vertexData_;
    std::vector<Batch> batches_;
    Stats stats_;
    int64_t frames_ = 0;
};

}  // namespace sw
