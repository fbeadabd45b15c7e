#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Reflection.h"
#include "engine/core/Color.h"

namespace sw {

enum class SpriteShape {
    Solid,
    RoundedRect,
    Circle,
    Ring,
    Star,
    Check,
    Cross,
    Plus,
    Play,
    Arrow,
    Heart,
    Polygon
};
enum class SpriteGradient { None, Horizontal, Vertical, Radial };

// One shape of a generated sprite. Placement is in the sprite's unit square with y up
// (0,0 bottom left): a shape fills the box of `size` around `center`; icons keep their
// proportions inside the box's largest centred square.
struct SpriteLayer {
    SpriteShape shape = SpriteShape::Solid;
    Color color = Color::White();
    // Gradient end: horizontal runs left to right, vertical bottom to top, radial centre out.
    Color color2 = Color::White();
    SpriteGradient gradient = SpriteGradient::None;
    glm::vec2 center{0.5f, 0.5f};
    glm::vec2 size{1.0f, 1.0f};
    float radius = 0.0f;     // roundedRect corner radius in pixels
    float thickness = 0.2f;  // ring, check, cross, plus: stroke width over the icon's size
    float rotation = 0.0f;   // degrees, counter-clockwise
    int sides = 6;           // polygon: a regular one with a corner at the top

    static void Reflect(Fields<SpriteLayer>& f) {
        f.Field("shape", &SpriteLayer::shape)
            .Field("color", &SpriteLayer::color)
            .Field("color2", &SpriteLayer::color2)
            .Field("gradient", &SpriteLayer::gradient)
            .Field("center", &SpriteLayer::center)
            .Field("size", &SpriteLayer::size)
            .Field("radius", &SpriteLayer::radius)
            .Field("thickness", &SpriteLayer::thickness)
            .Field("rotation", &SpriteLayer::rotation)
            .Field("sides", &SpriteLayer::sides);
    }
};

// A sprite asset (sprites/<Name>.json): its pixel size, nine-slice border and the layers
// drawn bottom to top onto a transparent image. A single-layer sprite may write the
// layer's keys at the top level:
//   {"width": 64, "height": 64, "border": [24, 24, 24, 24], "shape": "roundedRect",
//    "radius": 24, "color": "#FFFFFF"}
struct SpriteDesc {
    static constexpr int kMaxSize = 2048;

    int width = 64;
    int height = 64;
    glm::vec4 border{0.0f};  // left, bottom, right, top, in pixels
    float pixelsPerUnit = 100.0f;
    std::vector<SpriteLayer> layers;

    static void Reflect(Fields<SpriteDesc>& f) {
        f.Field("width", &SpriteDesc::width)
            .Field("height", &SpriteDesc::height)
            .Field("border", &SpriteDesc::border)
            .Field("pixelsPerUnit", &SpriteDesc::pixelsPerUnit)
            .Field("layers", &SpriteDesc::layers);
    }

    // RGBA8, rows from the top, straight (not premultiplied) alpha.
    void Rasterize(std::vector<uint8_t>& rgba) const;
};

template <>
struct JsonReader<SpriteDesc> {
    static void Read(SpriteDesc& out, const Json& j, ReadContext& ctx);
};

}  // namespace sw

SW_ENUM_NAMES(sw::SpriteShape, {"solid", sw::SpriteShape::Solid},
              {"roundedRect", sw::SpriteShape::RoundedRect}, {"circle", sw::SpriteShape::Circle},
              {"ring", sw::SpriteShape::Ring}, {"star", sw::SpriteShape::Star},
              {"check", sw::SpriteShape::Check}, {"cross", sw::SpriteShape::Cross},
              {"plus", sw::SpriteShape::Plus}, {"play", sw::SpriteShape::Play},
              {"arrow", sw::SpriteShape::Arrow}, {"heart", sw::SpriteShape::Heart},
              {"polygon", sw::SpriteShape::Polygon})
SW_ENUM_NAMES(sw::SpriteGradient, {"none", sw::SpriteGradient::None},
              {"horizontal", sw::SpriteGradient::Horizontal},
              {"vertical", sw::SpriteGradient::Vertical}, {"radial", sw::SpriteGradient::Radial})
