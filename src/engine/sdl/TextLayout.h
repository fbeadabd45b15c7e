#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace sw {

class GlyphAtlas;

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// A stretch of the text in one style; byte offsets into the laid-out text.
struct TextSpan {
    uint32_t begin = 0;
    uint32_t length = 0;
    Color color;
    float size = 0.0f;  // 0: the settings' size
    bool bold = false;
};

struct TextLayoutSettings {
    // The box, in pixels. A width of 0 never wraps and aligns around x = 0; a height of 0
    // aligns around y = 0.
    float width = 0.0f;
    float height = 0.0f;
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    bool wrap = true;
    float lineSpacing = 1.0f;
    // Pixels per unit of size (a canvas scale factor); sizes are ems in units.
    float scale = 1.0f;
    float size = 36.0f;  // for text outside every span
    Color color = Color::White();
};

// One glyph to draw. Positions in pixels relative to the box's bottom-left corner, y up;
// atlas coordinates in texels, rows from the top.
struct GlyphQuad {
    glm::vec2 min{0};
    glm::vec2 max{0};
    glm::vec2 texelMin{0};
    glm::vec2 texelMax{0};
    Color color;
};

struct TextLine {
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
    float width = 0.0f;     // pixels, trailing spaces excluded
    float baseline = 0.0f;  // y of the baseline in box space
    float height = 0.0f;
};

// Lays UTF-8 text out in lines: explicit line breaks, wrapping at spaces (or between any
// two CJK characters) when a line would leave the box, per-span size and colour, and
// horizontal and vertical alignment. Glyphs are taken from the atlas (rasterised on first
// use). Buffers are kept between calls, so re-laying a label allocates nothing once warm.
class TextLayout {
public:
    void Layout(GlyphAtlas& atlas, std::string_view text, std::span<const TextSpan> spans,
                const TextLayoutSettings& settings);

    const std::vector<GlyphQuad>& quads() const { return quads_; }
    const std::vector<TextLine>& lines() const { return lines_; }
    // The extent of the laid-out lines: widest line by the sum of the line heights.
    glm::vec2 size() const { return size_; }

private:
    struct Item {
        char32_t codePoint;
        float sizePx;      // pixels per em
        float glyphScale;  // drawn size over raster size
        float advance;     // pixels, kerning with the next glyph included
        glm::vec2 offset;  // ink top-left from the pen, pixels, y up
        glm::vec2 ink;     // pixels
        glm::ivec2 texel;
        glm::ivec2 texelSize;
        Color color;
        bool bold;
    };
    struct Break {
        uint32_t begin;
        uint32_t end;  // one past the last item drawn on the line
        float width;
    };

    void Collect(GlyphAtlas& atlas, std::string_view text, std::span<const TextSpan> spans,
                 const TextLayoutSettings& settings);
    void BreakLines(const TextLayoutSettings& settings);
    void Place(const GlyphAtlas& atlas, const TextLayoutSettings& settings);

    std::vector<Item> items_;
    std::vector<Break> breaks_;
    std::vector<GlyphQuad> quads_;
    std::vector<TextLine> lines_;
    glm::vec2 size_{0};
};

}  // namespace sw
