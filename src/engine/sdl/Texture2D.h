#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace sw {

// A 2D GL texture of 8-bit texels: one channel (glyph coverage) or RGBA.
class Texture2D {
public:
    enum class Format { R8, RGBA8 };
    enum class Filter { Nearest, Linear };

    Texture2D(Format format, int width, int height, Filter filter);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    uint32_t id() const { return texture_; }
    Format format() const { return format_; }
    glm::ivec2 size() const { return size_; }

    // New storage of the given size; the contents are undefined until uploaded.
    void Resize(int width, int height);
    // Rows `rowStride` bytes apart, bottom row first as GL counts them.
    void Upload(int x, int y, int width, int height, const uint8_t* texels, int rowStride);
    void Bind(int unit) const;

private:
    Format format_;
    glm::ivec2 size_{0};
    uint32_t texture_ = 0;
};

}  // namespace sw
