#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace sw {

class Font;

// Glyphs of one font rasterised on first use into a one-channel bitmap, packed in shelves.
// When the bitmap is full it grows (height first, then width) up to kMaxSize; a full
// atlas at the largest size starts over empty. The GPU copy follows size() and
// TakeDirtyRows().
//
// Sizes are whole pixels per em; sizes above kMaxRasterSize are drawn from the
// kMaxRasterSize glyph, scaled, so one huge label cannot fill the atlas.
class GlyphAtlas {
public:
    static constexpr int kInitialSize = 512;
    static constexpr int kMaxSize = 4096;
    static constexpr int kMaxRasterSize = 128;
    static constexpr int kPadding = 1;  // empty texels around each glyph against bleeding

    struct Glyph {
        glm::ivec2 texel{0};   // top-left in the atlas, rows counted from the top
        glm::ivec2 size{0};    // 0 for glyphs with no ink (spaces)
        glm::vec2 offset{0};   // ink top-left from the pen on the baseline, pixels, y up
        float advance = 0.0f;  // pixels
        int index = 0;         // the font's glyph index
        int rasterSize = 0;    // pixels per em it was rasterised at
    };

    explicit GlyphAtlas(std::shared_ptr<const Font> font, int initialSize = kInitialSize);

    const Font& font() const { return *font_; }
    // Rasterises on first request. Offsets and advance are for `rasterSize` (RasterSize()).
    // The reference is valid until the atlas starts over (generation() changes).
    const Glyph& Get(char32_t codePoint, int rasterSize);
    // The size a glyph of `pixelsPerEm` is rasterised at.
    static int RasterSize(float pixelsPerEm);

    glm::ivec2 size() const { return size_; }
    // Rows from the top, `size().x` bytes each.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    size_t glyphCount() const { return glyphs_.size(); }
    // Bumped when the atlas starts over: glyphs placed before are gone. (Growing keeps
    // every glyph where it was; only the bitmap's size changes.)
    uint64_t generation() const { return generation_; }
    // Rows written since the last call, as [first, end); false when none.
    bool TakeDirtyRows(int& first, int& end);

private:
    static uint64_t Key(char32_t codePoint, int rasterSize) {
        return (static_cast<uint64_t>(codePoint) << 16) | static_cast<uint64_t>(rasterSize);
    }
    // False when the atlas is at its largest and full.
    bool Place(glm::ivec2 extent, glm::ivec2& at);
    bool Grow();
    void StartOver();

    std::shared_ptr<const Font> font_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<uint8_t> pixels_;
    glm::ivec2 size_;
    glm::ivec2 shelf_{0};  // pen of the current shelf
    int shelfHeight_ = 0;
    int dirtyFirst_ = 0;
    int dirtyEnd_ = 0;
    uint64_t generation_ = 0;
};

}  // namespace sw
