/*
 * Turns a sprite description into RGBA8 bytes and reads such a description from JSON. Rasterize
 * takes the layers in order: for each pixel centre it undoes the layer's rotation, gets a signed
 * distance from Distance, turns that into coverage and blends the colour from Fill over what is
 * already there. Geometry has y pointing up from the layer's centre, while output rows run from
 * the top. The JSON reader accepts a list of layers or a single inline one, then checks size,
 * border and pixels per unit.
 */
#include "engine/render/SpriteDesc.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace sw {

namespace {

// Signed distances (negative inside) of the shapes, after the usual 2D distance-field
// formulas; coverage of a pixel is its distance clamped over one pixel, which smooths edges.

float Box(glm::vec2 p, glm::vec2 half) {
    const glm::vec2 d = glm::abs(p) - half;
    // The first term is the distance outside, the second the depth inside; one of them is zero.
    // With half (2,1), p (3,0) gives d (1,-1) and distance 1, while p (0,0) gives d (-2,-1) and
    // distance -1.
    return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

float RoundBox(glm::vec2 p, glm::vec2 half, float r) {
    // Shrinking the box by r and then growing the distance field by r leaves the straight sides in
    // place and rounds the corners. r must not exceed the smaller half side, which the caller
    // clamps to.
    return Box(p, half - glm::vec2(r)) - r;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    // h is the position of the nearest point along a to b, clamped so that points past an end
    // measure to that end, giving round caps. a and b must differ, or this divides by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

// Signed distance to a closed polygon, convex or not. It keeps the smallest squared distance to an
// edge and flips the sign at each edge that a horizontal ray from p crosses, so an odd number of
// crossings means inside. Corners may run in either direction.
template <size_t N>
float Polygon(glm::vec2 p, const std::array<glm::vec2, N>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i by one and starts at the last corner, so the closing edge is included.
    for (size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float Heart(glm::vec2 p) {
    p.x = std::abs(p.x);
    // Mirrored to x >= 0, this region is nearest to the round lobe, a circle about (0.25, 0.75).
    // Elsewhere the nearest boundary is the notch at (0, 1) or the diagonal x = y, whose side
    // gives the sign.
    if (p.y + p.x > 1.0f) return glm::length(p - glm::vec2(0.25f, 0.75f)) - std::sqrt(2.0f) / 4.0f;
    const glm::vec2 a = p - glm::vec2(0.0f, 1.0f);
    const glm::vec2 b = p - 0.5f * std::max(p.x + p.y, 0.0f);
    const float d = std::sqrt(std::min(glm::dot(a, a), glm::dot(b, b)));
    return p.x - p.y < 0.0f ? -d : d;
}

const std::array<glm::vec2, 10>& StarPoints() {
    static const std::array<glm::vec2, 10> pts = [] {
        std::array<glm::vec2, 10> v;
        for (int i = 0; i < 10; ++i) {
            // Corners are 36 degrees apart from straight up, alternating between radius 1 and 0.4,
            // so five tips and five notches.
            const float a = glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / 5.0f;
            const float r = i % 2 == 0 ? 1.0f : 0.4f;
            v[static_cast<size_t>(i)] = {r * std::cos(a), r * std::sin(a)};
        }
        return v;
    }();
    return pts;
}

// A regular polygon of n corners on the unit circle, one corner straight up.
float RegularPolygon(glm::vec2 p, int n) {
    const float an = glm::pi<float>() / static_cast<float>(n);
    const glm::vec2 acs(std::cos(an), std::sin(an));
    // Folds the angle, measured from +Y, into one sector centred on an edge. Adding a full turn
    // keeps fmod's argument from going negative. Straight up folds to -an, a sector boundary,
    // which is where a corner lies.
    const float bn = std::fmod(std::atan2(p.x, p.y) + 2.0f * glm::pi<float>(), 2.0f * an) - an;
    glm::vec2 q = glm::length(p) * glm::vec2(std::cos(bn), std::abs(std::sin(bn))) - acs;
    // Alongside the edge this zeroes q.y, leaving the perpendicular distance; past the corner a
    // remainder stays and the distance is to the corner.
    q.y += std::clamp(-q.y, 0.0f, acs.y);
    return q.x > 0.0f ? glm::length(q) : -glm::length(q);
}

// Distance in pixels from a point given in pixels relative to the layer's centre.
float Distance(const SpriteLayer& l, glm::vec2 p, glm::vec2 half) {
    // Icon shapes are laid out in a frame where 1 is the smaller half side, then multiplied by s
    // to return to pixels. With half (32,16), s is 16, so icons keep their proportions in a wide
    // layer. The floor avoids dividing by zero.
    const float s = std::max(std::min(half.x, half.y), 1e-3f);  // icon frame half size
    const glm::vec2 q = p / s;
    const float t = std::max(l.thickness, 0.0f);
    switch (l.shape) {
        case SpriteShape::Solid:
            return Box(p, half);
        case SpriteShape::RoundedRect:
            return RoundBox(p, half, std::clamp(l.radius, 0.0f, std::min(half.x, half.y)));
        case SpriteShape::Circle:
            // Exact for circles, close enough for ellipses.
            return (glm::length(p / glm::max(half, glm::vec2(1e-3f))) - 1.0f) * s;
        case SpriteShape::Ring:
            // The band lies inside the unit circle: thickness 0.2 gives a middle radius of 0.9 and
            // edges at 0.8 and 1.
            return (std::abs(glm::length(q) - (1.0f - 0.5f * t)) - 0.5f * t) * s;
        case SpriteShape::Star:
            return Polygon(q, StarPoints()) * s;
        case SpriteShape::Check:
            return (std::min(Segment(q, {-0.6f, 0.0f}, {-0.15f, -0.45f}),
                             Segment(q, {-0.15f, -0.45f}, {0.65f, 0.5f})) -
                    0.5f * t) *
                   s;
        case SpriteShape::Cross:
            return (std::min(Segment(q, {-0.6f, -0.6f}, {0.6f, 0.6f}),
                             Segment(q, {-0.6f, 0.6f}, {0.6f, -0.6f})) -
                    0.5f * t) *
                   s;
        case SpriteShape::Plus:
            return std::min(Box(q, {0.8f, 0.5f * t}), Box(q, {0.5f * t, 0.8f})) * s;
        case SpriteShape::Play: {
            static const std::array<glm::vec2, 3> tri = {
                glm::vec2{-0.55f, -0.75f}, glm::vec2{0.75f, 0.0f}, glm::vec2{-0.55f, 0.75f}};
            return Polygon(q, tri) * s;
        }
        case SpriteShape::Arrow: {
            static const std::array<glm::vec2, 7> arrow = {
                glm::vec2{-0.8f, -0.2f}, glm::vec2{0.1f, -0.2f}, glm::vec2{0.1f, -0.6f},
                glm::vec2{0.8f, 0.0f},   glm::vec2{0.1f, 0.6f},  glm::vec2{0.1f, 0.2f},
                glm::vec2{-0.8f, 0.2f}};
            return Polygon(q, arrow) * s;
        }
        case SpriteShape::Heart:
            // The heart spans y 0..1.1 and x ±0.6 in its own frame.
            return Heart(q * 0.6f + glm::vec2(0.0f, 0.55f)) / 0.6f * s;
        case SpriteShape::Polygon:
            return RegularPolygon(q, std::clamp(l.sides, 3, 64)) * s;
    }
    // Reached only by a value outside the listed shapes; a distance of 1 pixel gives zero
    // coverage, so nothing is drawn.
    return 1.0f;
}

Color Fill(const SpriteLayer& l, glm::vec2 p, glm::vec2 half) {
    const glm::vec2 h = glm::max(half, glm::vec2(1e-3f));
    float t = 0.0f;
    switch (l.gradient) {
        case SpriteGradient::None:
            return l.color;
        case SpriteGradient::Horizontal:
            // Runs from 0 at the left edge through 0.5 at the centre to 1 at the right; the
            // vertical case does the same from bottom to top.
            t = 0.5f * (p.x / h.x + 1.0f);
            break;
        case SpriteGradient::Vertical:
            t = 0.5f * (p.y / h.y + 1.0f);
            break;
        case SpriteGradient::Radial:
            t = glm::length(p / h);
            break;
    }
    return Color::Lerp(l.color, l.color2, std::clamp(t, 0.0f, 1.0f));
}

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void SpriteDesc::Rasterize(std::vector<uint8_t>& rgba) const {
    const int w = std::clamp(width, 1, kMaxSize), h = std::clamp(height, 1, kMaxSize);
    // Blending is done in floats and rounded to bytes once at the end, so stacked layers do not
    // accumulate rounding errors.
    std::vector<Color> image(static_cast<size_t>(w) * static_cast<size_t>(h), Color::Clear());
    for (const SpriteLayer& l : layers) {
        // Centre and size are fractions of the sprite, with y measured from the bottom.
        const glm::vec2 centre = l.center * glm::vec2(w, h);
        const glm::vec2 half = glm::abs(l.size) * glm::vec2(w, h) * 0.5f;
        // The sample point is turned backwards, which makes the shape appear turned
        // counterclockwise by the layer's rotation.
        const float a = -glm::radians(l.rotation);
        const float ca = std::cos(a), sa = std::sin(a);
        for (int row = 0; row < h; ++row) {
            for (int x = 0; x < w; ++x) {
                // Samples at pixel centres and flips y: with h = 4, row 0 is at y 3.5 and row 3 at
                // 0.5.
                const glm::vec2 px(static_cast<float>(x) + 0.5f,
                                   static_cast<float>(h - row) - 0.5f);
                const glm::vec2 d = px - centre;
                const glm::vec2 p(d.x * ca - d.y * sa, d.x * sa + d.y * ca);
                // A pixel centred on the outline gets 0.5; half a pixel inside gives 1 and half a
                // pixel outside gives 0.
                const float coverage = std::clamp(0.5f - Distance(l, p, half), 0.0f, 1.0f);
                if (coverage <= 0.0f) continue;
                Color src = Fill(l, p, half);
                src.a *= coverage;
                Color& dst = image[static_cast<size_t>(row) * static_cast<size_t>(w) +
                                   static_cast<size_t>(x)];
                // Source-over with straight alpha, so colours are weighted by alpha and divided by
                // the result. Two layers at alpha 0.5 give 0.75, with the upper colour weighing
                // two thirds.
                const float outA = src.a + dst.a * (1.0f - src.a);
                // Also keeps mix from dividing by zero when both alphas are zero.
                if (outA <= 0.0f) continue;
                auto mix = [&](float s, float dd) {
                    return (s * src.a + dd * dst.a * (1.0f - src.a)) / outA;
                };
                dst = Color(mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA);
            }
        }
    }
    rgba.resize(image.size() * 4);
    for (size_t i = 0; i < image.size(); ++i) {
        rgba[i * 4 + 0] = ToByte(image[i].r);
        rgba[i * 4 + 1] = ToByte(image[i].g);
        rgba[i * 4 + 2] = ToByte(image[i].b);
        rgba[i * 4 + 3] = ToByte(image[i].a);
    }
}

void JsonReader<SpriteDesc>::Read(SpriteDesc& out, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) detail::WrongKind(j, "a sprite description", ctx);
    // Starts from defaults so that nothing of the previous value survives in fields the JSON
    // leaves out.
    out = SpriteDesc{};
    static const std::vector<std::string> spriteKeys = {"width",         "height", "border",
                                                        "pixelsPerUnit", "layers", "comment"};
    if (j.contains("layers")) {
        ReadFieldsInto(&out, FieldsOf<SpriteDesc>(), j, ctx, "a sprite", {"comment"});
    } else {
        // One layer written inline: the sprite's own keys, then the layer's.
        Json own = Json::object(), layer = Json::object();
        // Keys not listed in spriteKeys go to the layer, so a new sprite-level field must be added
        // to that list too. From width, height and shape, the first two go to own and shape to
        // layer.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const bool isOwn =
                std::find(spriteKeys.begin(), spriteKeys.end(), it.key()) != spriteKeys.end();
            (isOwn ? own : layer)[it.key()] = it.value();
        }
        ReadFieldsInto(&out, FieldsOf<SpriteDesc>(), own, ctx, "a sprite", {"comment"});
        out.layers.emplace_back();
        ReadFieldsInto(&out.layers.back(), FieldsOf<SpriteLayer>(), layer, ctx, "a sprite layer");
    }
    if (out.width < 1 || out.width > SpriteDesc::kMaxSize || out.height < 1 ||
        out.height > SpriteDesc::kMaxSize) {
        ctx.Fail("sprite width and height must be 1 to " + std::to_string(SpriteDesc::kMaxSize));
    }
    const glm::vec4 b = out.border;
    // Components are left, bottom, right and top, and opposite sides may meet but not overlap: on
    // a width of 64, left 40 with right 30 fails.
    if (b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0 || b.x + b.z > static_cast<float>(out.width) ||
        b.y + b.w > static_cast<float>(out.height)) {
        PathScope s(ctx, "border");
        ctx.Fail("the border must be within the sprite");
    }
    // Written as a negation so that NaN fails as well.
    if (!(out.pixelsPerUnit > 0)) {
        PathScope s(ctx, "pixelsPerUnit");
        ctx.Fail("pixelsPerUnit must be positive");
    }
}

}  // namespace sw
