#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace sw {

// A TrueType face read with stb_truetype. Metrics are in font units unless named pixels;
// a size is the em height in pixels. The file is mapped, not copied: of a CJK face's megabytes
// only the tables and outlines of the glyphs drawn are ever read, and those pages stay the
// system's to drop and read again.
class Font {
public:
    // The font the game's text uses (Latin and CJK in one face).
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    struct VerticalMetrics {
        int ascent = 0;   // above the baseline, positive
        int descent = 0;  // below the baseline, negative
        int lineGap = 0;
    };

    // `faceIndex` picks a face of a collection (.ttc). Null with the reason when the file
    // cannot be read or holds no such face.
    static std::shared_ptr<Font> Load(const std::string& path, int faceIndex, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // 0 (the missing-glyph box) when the face has no glyph for the code point.
    int GlyphIndex(char32_t codePoint) const;
    float ScaleForSize(float pixelsPerEm) const;
    const VerticalMetrics& verticalMetrics() const { return vertical_; }
    int Advance(int glyph) const;
    int Kerning(int glyph, int next) const;
    // The glyph's ink box in pixels at a scale, relative to the pen on the baseline, y down.
    glm::ivec4 PixelBox(int glyph, float scale) const;
    void Rasterise(int glyph, float scale, uint8_t* out, int width, int height, int stride) const;

private:
    struct Face;
    Font() = default;

    const unsigned char* data_ = nullptr;  // the mapped file
    size_t size_ = 0;
    std::unique_ptr<Face> face_;
    VerticalMetrics vertical_;
};

}  // namespace sw
