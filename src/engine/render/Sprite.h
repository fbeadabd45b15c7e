#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Reflection.h"
#include "engine/core/Color.h"
#include "engine/render/SpriteDesc.h"

namespace sw {

// A named image for UI and textures, generated in code or from a sprite description. The
// RGBA8 pixels (rows from the top, straight alpha) are made on first use, so headless runs
// that never draw never pay for them.
class Sprite {
public:
    static constexpr int kMaxSize = 4096;
    // Colour of pixel (x, y), with y counted down from the top row.
    using PixelFn = std::function<Color(int x, int y)>;

    Sprite(std::string name, int width, int height, PixelFn pixel);
    Sprite(std::string name, SpriteDesc desc);
    // From ready pixels (width × height × 4 bytes; missing bytes read as transparent).
    static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height,
                                              std::vector<uint8_t> rgba);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Nine-slice border: left, bottom, right, top in pixels.
    glm::vec4 border = glm::vec4(0.0f);
    float pixelsPerUnit = 100.0f;

    const std::vector<uint8_t>& pixels() const;
    bool isGenerated() const { return generated_; }
    Color GetPixel(int x, int y) const;

private:
    std::string name_;
    int width_, height_;
    mutable std::function<void(std::vector<uint8_t>&)> generate_;
    mutable std::vector<uint8_t> pixels_;
    mutable bool generated_ = false;
};

// Sprite fields in content files name a sprite (null for none).
template <>
struct JsonReader<std::shared_ptr<const Sprite>> {
    static void Read(std::shared_ptr<const Sprite>& out, const Json& j, ReadContext& ctx);
};

}  // namespace sw
