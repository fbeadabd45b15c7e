/*
 * Holds an image's size and a generator that fills its RGBA bytes on the first pixels() call,
 * after which the generator is dropped. Both constructors supply such a generator, while
 * FromPixels installs finished bytes instead. The JSON reader turns a name into a shared sprite
 * through SpriteLibrary.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteLibrary.h"

namespace sw {

namespace {
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Sprite::Sprite(std::string name, int width, int height, PixelFn pixel)
    : name_(std::move(name)),
      width_(std::clamp(width, 1, kMaxSize)),
      height_(std::clamp(height, 1, kMaxSize)) {
    // The clamped sizes are captured by value, not through this, so the generator still works in a
    // copied or moved sprite. Without a pixel function the image stays transparent.
    generate_ = [w = width_, h = height_, pixel = std::move(pixel)](std::vector<uint8_t>& out) {
        out.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
        if (!pixel) return;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Color c = pixel(x, y);
                uint8_t* p = &out[(static_cast<size_t>(y) * static_cast<size_t>(w) +
                                   static_cast<size_t>(x)) *
                                  4];
                p[0] = ToByte(c.r);
                p[1] = ToByte(c.g);
                p[2] = ToByte(c.b);
                p[3] = ToByte(c.a);
            }
        }
    };
}

Sprite::Sprite(std::string name, SpriteDesc desc)
    : border(desc.border),
      pixelsPerUnit(desc.pixelsPerUnit),
      name_(std::move(name)),
      width_(std::clamp(desc.width, 1, SpriteDesc::kMaxSize)),
      height_(std::clamp(desc.height, 1, SpriteDesc::kMaxSize)) {
    // The description is moved only here, after the initialisers above have read it.
    generate_ = [desc = std::move(desc)](std::vector<uint8_t>& out) { desc.Rasterize(out); };
}

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height,
                                           std::vector<uint8_t> rgba) {
    auto s = std::make_shared<Sprite>(std::move(name), width, height, PixelFn{});
    // Sizes the buffer from the clamped width and height: short data is padded with zero bytes,
    // longer data is cut.
    rgba.resize(static_cast<size_t>(s->width_) * static_cast<size_t>(s->height_) * 4, 0);
    s->pixels_ = std::move(rgba);
    s->generated_ = true;
    s->generate_ = nullptr;
    return s;
}

const std::vector<uint8_t>& Sprite::pixels() const {
    if (!generated_) {
        if (generate_) generate_(pixels_);
        generate_ = nullptr;
        generated_ = true;
    }
    return pixels_;
}

Color Sprite::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const std::vector<uint8_t>& px = pixels();
    // Four bytes per pixel, row by row: in a sprite 10 wide, (3, 2) starts at byte (2 * 10 + 3) *
    // 4 = 92.
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    if (i + 3 >= px.size()) return Color::Clear();
    return {px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f, px[i + 3] / 255.0f};
}

void JsonReader<std::shared_ptr<const Sprite>>::Read(std::shared_ptr<const Sprite>& out,
                                                     const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) detail::WrongKind(j, "a sprite name or null", ctx);
    const std::string name = j.get<std::string>();
    // A load failure is passed on to ctx, so the message names the sprite as well as the cause.
    try {
        out = SpriteLibrary::Load(name);
    } catch (const ContentError& e) {
        ctx.Fail("cannot load sprite \"" + name + "\": " + e.what());
    }
}

}  // namespace sw
