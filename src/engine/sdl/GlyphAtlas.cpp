/*
 * Get returns a cached glyph or measures, places and rasterises a new one into the CPU bitmap.
 * Place looks for room on the current shelf, then on a new shelf below it, then asks Grow for a
 * larger bitmap; if that fails, Get empties the atlas with StartOver and tries once more. Writes
 * to the bitmap widen one dirty row range, which TakeDirtyRows hands out and resets.
 */
#include "engine/sdl/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/sdl/Font.h"

namespace sw {

GlyphAtlas::GlyphAtlas(std::shared_ptr<const Font> font, int initialSize)
    : font_(std::move(font)), size_(std::clamp(initialSize, 64, kMaxSize)) {
    pixels_.assign(static_cast<size_t>(size_.x) * static_cast<size_t>(size_.y), 0);
    // The blank bitmap starts out wholly dirty, so the first TakeDirtyRows covers every row.
    dirtyEnd_ = size_.y;
}

int GlyphAtlas::RasterSize(float pixelsPerEm) {
    // Written as a negated test so that NaN also ends up at size 1.
    if (!(pixelsPerEm > 0.0f)) return 1;
    return std::clamp(static_cast<int>(std::lround(pixelsPerEm)), 1, kMaxRasterSize);
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t codePoint, int rasterSize) {
    rasterSize = std::clamp(rasterSize, 1, kMaxRasterSize);
    const uint64_t key = Key(codePoint, rasterSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    Glyph g;
    g.index = font_->GlyphIndex(codePoint);
    g.rasterSize = rasterSize;
    const float scale = font_->ScaleForSize(static_cast<float>(rasterSize));
    g.advance = static_cast<float>(font_->Advance(g.index)) * scale;
    const glm::ivec4 box = font_->PixelBox(g.index, scale);
    const glm::ivec2 ink{box.z - box.x, box.w - box.y};
    // The box has y down and the offset y up: ink starting 10 pixels above the baseline has box.y
    // = -10 and offset 10.
    g.offset = {static_cast<float>(box.x), static_cast<float>(-box.y)};
    glm::ivec2 at{0};
    bool placed = false;
    if (ink.x > 0 && ink.y > 0) {
        // Padding is reserved on both sides, so 10 by 12 ink takes 12 by 14 texels.
        placed = Place(ink + 2 * kPadding, at);
        if (!placed) {
            StartOver();
            placed = Place(ink + 2 * kPadding, at);
        }
    }
    if (placed) {
        g.texel = at + kPadding;
        g.size = ink;
        uint8_t* dst = pixels_.data() + static_cast<size_t>(g.texel.y) * size_.x + g.texel.x;
        font_->Rasterise(g.index, scale, dst, ink.x, ink.y, size_.x);
        dirtyFirst_ = std::min(dirtyFirst_, at.y);
        dirtyEnd_ = std::max(dirtyEnd_, at.y + ink.y + 2 * kPadding);
    }
    return glyphs_.emplace(key, g).first->second;
}

bool GlyphAtlas::Place(glm::ivec2 extent, glm::ivec2& at) {
    if (extent.x > kMaxSize || extent.y > kMaxSize) return false;
    // Each pass tests the fit again after a growth, as a wider bitmap may let the glyph stay on
    // the open shelf.
    for (;;) {
        if (shelf_.x + extent.x > size_.x) {  // next shelf
            shelf_ = {0, shelf_.y + shelfHeight_};
            shelfHeight_ = 0;
        }
        if (extent.x <= size_.x && shelf_.y + extent.y <= size_.y) break;
        if (!Grow()) return false;
    }
    at = shelf_;
    shelf_.x += extent.x;
    shelfHeight_ = std::max(shelfHeight_, extent.y);
    return true;
}

bool GlyphAtlas::Grow() {
    glm::ivec2 grown = size_;
    if (size_.y < kMaxSize)
        grown.y *= 2;
    else if (size_.x < kMaxSize)
        grown.x *= 2;
    else
        return false;
    // Copied row by row because widening changes the row length; each texel keeps its x and y.
    std::vector<uint8_t> bigger(static_cast<size_t>(grown.x) * static_cast<size_t>(grown.y), 0);
    for (int y = 0; y < size_.y; ++y)
        std::memcpy(bigger.data() + static_cast<size_t>(y) * grown.x,
                    pixels_.data() + static_cast<size_t>(y) * size_.x,
                    static_cast<size_t>(size_.x));
    pixels_.swap(bigger);
    // Wider: the open shelf may continue into the new columns.
    size_ = grown;
    dirtyFirst_ = 0;
    dirtyEnd_ = size_.y;
    return true;
}

void GlyphAtlas::StartOver() {
    Log::Warning("Glyph atlas: full at " + std::to_string(size_.x) + "x" + std::to_string(size_.y) +
                 " with " + std::to_string(glyphs_.size()) + " glyphs; starting over");
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    shelf_ = {0, 0};
    shelfHeight_ = 0;
    dirtyFirst_ = 0;
    dirtyEnd_ = size_.y;
    ++generation_;
}

bool GlyphAtlas::TakeDirtyRows(int& first, int& end) {
    if (dirtyEnd_ <= dirtyFirst_) return false;
    first = dirtyFirst_;
    end = dirtyEnd_;
    // First at the height and end at 0 form an empty range that the min and max in Get can widen.
    dirtyFirst_ = size_.y;
    dirtyEnd_ = 0;
    return true;
}

}  // namespace sw
