/*
 * Builds each shape by sampling a function over a grid of two parameters. The public methods bring
 * counts and sizes into range, then pass a callback to Builder::Grid, which asks it for position,
 * normal and uv at each grid point and joins neighbours into triangles; Builder::Cap adds flat
 * fans. Vertices are repeated at seams, poles and hard edges, where uv or normal may differ while
 * the position stays the same. Finish names the mesh and computes its bounds, so it comes after
 * the last vertex.
 */
#include "engine/render/MeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/constants.hpp>

namespace sw {

namespace {

constexpr float kPi = glm::pi<float>();

// Step i of n around a full turn; the last step reuses 0 so seam vertices match exactly.
float Turn(int i, int n) {
    // With n = 4, step 1 gives a quarter turn and step 4 gives 0 instead of a full turn, whose
    // float sine is not exactly zero. n must not be zero; the shapes clamp it to at least 3.
    return i % n == 0 ? 0.0f : 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
}

// Appends to a Mesh it refers to but does not own. The caller keeps that Mesh in place until the
// last call and only then moves it into Finish.
class Builder {
public:
    explicit Builder(Mesh& m) : m_(m) {}

    // The three arrays grow together, so the returned index is valid in each of them.
    uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        m_.positions.push_back(p);
        m_.normals.push_back(n);
        m_.uvs.push_back(uv);
        return static_cast<uint32_t>(m_.positions.size() - 1);
    }

    // Takes a triangle with cross(b - a, c - a) pointing out of the surface and stores it
    // the other way round: counter-clockwise seen from outside in our left-handed axes (see
    // Mesh). Triangles with two coincident corners (poles, collapsed bands) are left out.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        const auto& p = m_.positions;
        // The comparison is exact, so a shape that wants a triangle dropped must produce
        // bit-for-bit equal coordinates (0 and -0 count as equal). The vertices stay in the mesh
        // even when no triangle uses them.
        if (p[a] == p[b] || p[b] == p[c] || p[a] == p[c]) return;
        m_.indices.push_back(a);
        m_.indices.push_back(c);
        m_.indices.push_back(b);
    }

    // A (cols + 1) × (rows + 1) vertex grid; cells face along cross(d/di, d/dj), or the
    // other way when `flip`.
    using GridVertex = std::function<void(int i, int j, glm::vec3& p, glm::vec3& n, glm::vec2& uv)>;
    void Grid(int cols, int rows, bool flip, const GridVertex& fn) {
        // Indices start after whatever the mesh already holds, which lets several grids and caps
        // share one mesh.
        const uint32_t base = static_cast<uint32_t>(m_.positions.size());
        for (int j = 0; j <= rows; ++j) {
            for (int i = 0; i <= cols; ++i) {
                glm::vec3 p, n;
                glm::vec2 uv;
                // The callback must set all three outputs, as they are not initialised here. It
                // runs row by row with i changing fastest, the order the index arithmetic below
                // relies on.
                fn(i, j, p, n, uv);
                Vertex(p, n, uv);
            }
        }
        const uint32_t stride = static_cast<uint32_t>(cols + 1);
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < cols; ++i) {
                const uint32_t a =
                    base + static_cast<uint32_t>(j) * stride + static_cast<uint32_t>(i);
                // For cols = 2 the stride is 3, so the first cell has a = base, b = base + 1, c =
                // base + 4 and d = base + 3, split along the diagonal a to c.
                const uint32_t b = a + 1, c = a + stride + 1, d = a + stride;
                if (flip) {
                    Tri(a, c, b);
                    Tri(a, d, c);
                } else {
                    Tri(a, b, c);
                    Tri(a, c, d);
                }
            }
        }
    }

    // A fan in a horizontal plane at height y, facing up or down.
    void Cap(float radius, float y, int segments, bool up) {
        const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
        // The fan has its own vertices even where it meets a cylinder's side, since the normals
        // there differ and the edge has to stay sharp.
        const uint32_t centre = Vertex({0, y, 0}, n, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(m_.positions.size());
        for (int i = 0; i <= segments; ++i) {
            const float a = Turn(i, segments);
            const float c = std::cos(a), s = std::sin(a);
            Vertex({radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
        }
        for (int i = 0; i < segments; ++i) {
            const uint32_t r0 = first + static_cast<uint32_t>(i), r1 = r0 + 1;
            // Angles run from +X towards +Z, so centre, r1, r0 has its cross product along +Y; the
            // downward fan needs the opposite order.
            if (up)
                Tri(centre, r1, r0);
            else
                Tri(centre, r0, r1);
        }
    }

private:
    Mesh& m_;
};

Mesh Finish(Mesh m, const char* name) {
    m.name = name;
    m.RecalculateBounds();
    return m;
}

// Flat-face sample positions along one axis of a rounded box: evenly spaced angles over
// each rounded border (u = inner + r·tan θ maps a flat point onto the arc at angle θ).
std::vector<float> RoundedSamples(float half, float radius, int steps) {
    std::vector<float> s;
    if (radius <= 0.0f) return {-half, half};
    const float inner = half - radius;
    auto corner = [&](int k) {
        // Returned outright because the tangent of a rounded 45 degrees may miss 1, and
        // neighbouring faces must reach the same edge position.
        if (k == steps) return half;
        return inner +
               radius * std::tan(0.25f * kPi * static_cast<float>(k) / static_cast<float>(steps));
    };
    for (int k = steps; k >= 0; --k) s.push_back(-corner(k));
    // With the radius at half the side the two borders meet in the middle.
    const bool flatSpan = inner > 1e-6f * half;
    // Starting at 1 avoids a second sample at the middle. With half 0.5 and one step, radius 0.5
    // gives -0.5, 0, 0.5, while radius 0.1 gives -0.5, -0.4, 0.4, 0.5.
    for (int k = flatSpan ? 0 : 1; k <= steps; ++k) s.push_back(corner(k));
    return s;
}

}  // namespace

// With radius 0 each axis has just two samples, so each face is one quad: 24 vertices and, for
// nonzero sides, 12 triangles.
Mesh MeshGenerator::Box(const glm::vec3& size) {
    return RoundedBox(size, 0.0f, 1);
}

Mesh MeshGenerator::RoundedBox(const glm::vec3& size, float radius, int segments) {
    const glm::vec3 half = glm::abs(size) * 0.5f;
    // A negative radius becomes 0 and gives sharp edges; the upper limit keeps opposite rounded
    // borders from overlapping on the shortest side.
    const float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    // Two faces share a rounded quarter, 45 degrees each, so a face takes half the steps. Odd
    // counts round up: 5 gives 3 per face and 6 around the quarter.
    const int steps = std::clamp((segments + 1) / 2, 1, kMaxCornerSegments / 2);
    const std::vector<float> samples[3] = {RoundedSamples(half.x, r, steps),
                                           RoundedSamples(half.y, r, steps),
                                           RoundedSamples(half.z, r, steps)};
    // Each face: outward axis, and in-face axes u, v with cross(u, v) = normal.
    struct Face {
        glm::vec3 n, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}};
    // Finds which sample list belongs to a direction; the sign can be ignored because the lists
    // are symmetric about zero, and a negative axis just walks them backwards.
    auto axisOf = [](const glm::vec3& d) { return d.x != 0 ? 0 : (d.y != 0 ? 1 : 2); };
    const glm::vec3 inner = half - glm::vec3(r);

    Mesh m;
    Builder b(m);
    for (const Face& f : faces) {
        const int nAxis = axisOf(f.n), uAxis = axisOf(f.u), vAxis = axisOf(f.v);
        const std::vector<float>& su = samples[uAxis];
        const std::vector<float>& sv = samples[vAxis];
        const int cols = static_cast<int>(su.size()) - 1, rows = static_cast<int>(sv.size()) - 1;
        b.Grid(cols, rows, false, [&](int i, int j, glm::vec3& p, glm::vec3& n, glm::vec2& uv) {
            const glm::vec3 flat = f.n * half[nAxis] + f.u * su[static_cast<size_t>(i)] +
                                   f.v * sv[static_cast<size_t>(j)];
            // The uv follows the sample index, not the distance: samples -0.5, -0.4, 0.4, 0.5 get
            // 0, 1/3, 2/3, 1.
            uv = {static_cast<float>(i) / static_cast<float>(cols),
                  static_cast<float>(j) / static_cast<float>(rows)};
            if (r <= 0.0f) {
                p = flat;
                n = f.n;
                return;
            }
            // The nearest point of the inner box is the centre of the rounding. For a unit cube
            // with r = 0.1, flat (0.5, 0.4414, 0) has core (0.4, 0.4, 0), a normal tilted 22.5
            // degrees and a final position of about (0.492, 0.438, 0). On flat areas the core lies
            // straight below, so the point does not move.
            const glm::vec3 core = glm::clamp(flat, -inner, inner);
            n = glm::normalize(flat - core);
            p = core + n * r;
        });
    }
    return Finish(std::move(m), r > 0.0f ? "roundedBox" : "box");
}

Mesh MeshGenerator::Sphere(float radius, int segments, int rings) {
    const float r = std::abs(radius);
    const int seg = std::clamp(segments, 3, kMaxRadialSegments);
    // Two rings are the least that leave an equator between the poles.
    const int rg = std::clamp(rings, 2, kMaxRings);
    Mesh m;
    Builder b(m);
    b.Grid(seg, rg, false, [&](int i, int j, glm::vec3& p, glm::vec3& n, glm::vec2& uv) {
        const float theta = Turn(i, seg);
        const float phi = kPi * static_cast<float>(j) / static_cast<float>(rg);
        n = {std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
        // The float sine of pi is not exactly zero, so without fixed pole normals the bottom row
        // would be a tiny circle and Tri would keep its sliver triangles.
        if (j == 0) n = {0, 1, 0};
        if (j == rg) n = {0, -1, 0};
        p = n * r;
        uv = {static_cast<float>(i) / static_cast<float>(seg),
              1.0f - static_cast<float>(j) / static_cast<float>(rg)};
    });
    return Finish(std::move(m), "sphere");
}

Mesh MeshGenerator::Cylinder(float radius, float height, int segments, bool caps) {
    const float r = std::abs(radius), h = std::abs(height) * 0.5f;
    const int seg = std::clamp(segments, 3, kMaxRadialSegments);
    Mesh m;
    Builder b(m);
    // Row 0 is the top. Going down while the angle runs from +X to +Z makes the cells face
    // outwards without flipping.
    b.Grid(seg, 1, false, [&](int i, int j, glm::vec3& p, glm::vec3& n, glm::vec2& uv) {
        const float a = Turn(i, seg);
        n = {std::cos(a), 0, std::sin(a)};
        p = {r * n.x, j == 0 ? h : -h, r * n.z};
        uv = {static_cast<float>(i) / static_cast<float>(seg), j == 0 ? 1.0f : 0.0f};
    });
    if (caps) {
        b.Cap(r, h, seg, true);
        b.Cap(r, -h, seg, false);
    }
    return Finish(std::move(m), "cylinder");
}

Mesh MeshGenerator::Disc(float radius, int segments) {
    Mesh m;
    Builder b(m);
    // There is a single upward fan, so the disc has no triangles facing down.
    b.Cap(std::abs(radius), 0.0f, std::clamp(segments, 3, kMaxRadialSegments), true);
    return Finish(std::move(m), "disc");
}

Mesh MeshGenerator::Capsule(float radius, float height, int segments, int rings) {
    const float r = std::abs(radius);
    // Height 1 with radius 0.3 leaves c = 0.2. A height below twice the radius gives c = 0 and so
    // a sphere; the band between the equators then collapses and Tri drops it.
    const float c = std::max(0.0f, std::abs(height) * 0.5f - r);  // half the straight part
    const int seg = std::clamp(segments, 3, kMaxRadialSegments);
    const int rg = std::clamp(rings, 1, kMaxRings);
    const float total = 2.0f * (r + c);
    Mesh m;
    Builder b(m);
    // Rows 0..rg: the upper cap down to its equator; rg+1..2rg+1: the lower cap from its
    // equator; the band between the two equators is the straight side.
    b.Grid(seg, 2 * rg + 1, false, [&](int i, int j, glm::vec3& p, glm::vec3& n, glm::vec2& uv) {
        const bool upper = j <= rg;
        // The equator is sampled twice, once for each cap: with rg = 2, rows 0 to 5 use k = 0, 1,
        // 2, 2, 3, 4.
        const int k = upper ? j : j - 1;
        const float phi = kPi * static_cast<float>(k) / static_cast<float>(2 * rg);
        const float theta = Turn(i, seg);
        n = {std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
        if (j == 0) n = {0, 1, 0};
        if (j == 2 * rg + 1) n = {0, -1, 0};
        p = n * r + glm::vec3(0, upper ? c : -c, 0);
        // v follows the height, so the straight side gets its true share of the texture: with
        // radius 0.3 and c = 0.2 the upper equator is at 0.7. The test avoids dividing by zero for
        // a capsule of no size.
        uv = {static_cast<float>(i) / static_cast<float>(seg),
              total > 0.0f ? (p.y + r + c) / total : 0.5f};
    });
    return Finish(std::move(m), "capsule");
}

Mesh MeshGenerator::Plane(const glm::vec2& sizeXZ, int segmentsX, int segmentsZ) {
    const glm::vec2 half = glm::abs(sizeXZ) * 0.5f;
    const int sx = std::clamp(segmentsX, 1, kMaxPlaneSegments);
    const int sz = std::clamp(segmentsZ, 1, kMaxPlaneSegments);
    Mesh m;
    Builder b(m);
    // X crossed with Z points down, so the grid is flipped to face +Y.
    b.Grid(sx, sz, true, [&](int i, int j, glm::vec3& p, glm::vec3& n, glm::vec2& uv) {
        uv = {static_cast<float>(i) / static_cast<float>(sx),
              static_cast<float>(j) / static_cast<float>(sz)};
        // half.y is the extent along Z. The position is derived from uv, which therefore has to be
        // set first: a width of 4 at u = 0.25 gives x = -1.
        p = {-half.x + 2.0f * half.x * uv.x, 0, -half.y + 2.0f * half.y * uv.y};
        n = {0, 1, 0};
    });
    return Finish(std::move(m), "plane");
}

Mesh MeshGenerator::Torus(float radius, float tubeRadius, int segments, int tubeSegments) {
    const float big = std::abs(radius), small = std::abs(tubeRadius);
    const int seg = std::clamp(segments, 3, kMaxRadialSegments);
    const int tube = std::clamp(tubeSegments, 3, kMaxRadialSegments);
    Mesh m;
    Builder b(m);
    b.Grid(seg, tube, true, [&](int i, int j, glm::vec3& p, glm::vec3& n, glm::vec2& uv) {
        const float theta = Turn(i, seg);
        // The tube closes on itself as well, so its angle also goes through Turn. Angle 0 is the
        // outermost line, and a quarter turn is the top.
        const float phi = Turn(j, tube);
        const glm::vec3 out(std::cos(theta), 0, std::sin(theta));
        n = out * std::cos(phi) + glm::vec3(0, std::sin(phi), 0);
        p = out * big + n * small;
        uv = {static_cast<float>(i) / static_cast<float>(seg),
              static_cast<float>(j) / static_cast<float>(tube)};
    });
    return Finish(std::move(m), "torus");
}

Mesh MeshGenerator::Ring(float outerRadius, float innerRadius, int segments) {
    const float outer = std::abs(outerRadius);
    // An inner radius at or above the outer one collapses the band, leaving no triangles; an inner
    // radius of 0 leaves one triangle per segment.
    const float inner = std::min(std::abs(innerRadius), outer);
    const int seg = std::clamp(segments, 3, kMaxRadialSegments);
    Mesh m;
    Builder b(m);
    b.Grid(seg, 1, false, [&](int i, int j, glm::vec3& p, glm::vec3& n, glm::vec2& uv) {
        const float a = Turn(i, seg);
        const float rr = j == 0 ? inner : outer;
        p = {rr * std::cos(a), 0, rr * std::sin(a)};
        n = {0, 1, 0};
        // Like a cap, the ring maps its uv as seen from above: with radii 0.5 and 0.25 the inner
        // edge has t = 0.5 and lies 0.25 from the uv centre.
        const float t = outer > 0.0f ? rr / outer : 0.0f;
        uv = {0.5f + 0.5f * t * std::cos(a), 0.5f + 0.5f * t * std::sin(a)};
    });
    return Finish(std::move(m), "ring");
}

Mesh MeshGenerator::Ruffle(float radius, float height, int waves, float amplitude, int segments,
                           int rings) {
    const float big = std::abs(radius), h = std::abs(height) * 0.5f;
    // A NaN or infinite amplitude would spread to the positions and normals, so it counts as flat.
    const float amp = std::isfinite(amplitude) ? std::abs(amplitude) : 0.0f;
    // The wave count stays a whole number so the rim meets itself after a full turn; 0 makes the
    // sine zero and the slab flat.
    const float k = static_cast<float>(std::clamp(waves, 0, kMaxRadialSegments / 2));
    const int seg = std::clamp(segments, 3, kMaxRadialSegments);
    const int rg = std::clamp(rings, 1, kMaxRings);
    // Lift of the slab at radius rho, angle theta, and its gradient in the plane; the lift
    // grows with rho squared so the middle stays flat and smooth.
    const float inv = big > 0.0f ? 1.0f / (big * big) : 0.0f;
    // With amp 0.1 and big 0.5, inv is 4, so halfway out (rho 0.25) the lift reaches at most
    // 0.025, a quarter of the rim's.
    auto lift = [&](float rho, float theta) { return amp * std::sin(k * theta) * rho * rho * inv; };
    // The slope around the circle is the angle derivative divided by rho. That division is already
    // cancelled in the formula, so the centre needs no special case.
    auto gradient = [&](float rho, float theta) {
        const glm::vec3 radial(std::cos(theta), 0, std::sin(theta));
        const glm::vec3 around(-std::sin(theta), 0, std::cos(theta));
        return radial * (2.0f * amp * std::sin(k * theta) * rho * inv) +
               around * (amp * k * std::cos(k * theta) * rho * inv);
    };
    Mesh m;
    Builder b(m);
    // Both faces use the same lift, which keeps the vertical thickness constant; the lower one is
    // flipped to face down.
    for (const bool top : {true, false}) {
        b.Grid(seg, rg, !top, [&](int i, int j, glm::vec3& p, glm::vec3& n, glm::vec2& uv) {
            const float theta = Turn(i, seg);
            const float rho = big * static_cast<float>(j) / static_cast<float>(rg);
            p = {rho * std::cos(theta), lift(rho, theta) + (top ? h : -h), rho * std::sin(theta)};
            const glm::vec3 g = gradient(rho, theta);
            // The normal of a height field is (-dx, 1, -dz), negated for the underside. The unit y
            // part keeps the length from being zero.
            n = glm::normalize(top ? glm::vec3(-g.x, 1.0f, -g.z) : glm::vec3(g.x, -1.0f, g.z));
            const float t = big > 0.0f ? rho / big : 0.0f;
            uv = {0.5f + 0.5f * t * std::cos(theta), 0.5f + 0.5f * t * std::sin(theta)};
        });
    }
    // The rim band stands upright, so its normal is the plain outward direction.
    b.Grid(seg, 1, false, [&](int i, int j, glm::vec3& p, glm::vec3& n, glm::vec2& uv) {
        const float theta = Turn(i, seg);
        n = {std::cos(theta), 0, std::sin(theta)};
        // The band takes its lift from the same function at the full radius, so it follows the
        // wavy edges of both faces.
        p = {big * n.x, lift(big, theta) + (j == 0 ? h : -h), big * n.z};
        uv = {static_cast<float>(i) / static_cast<float>(seg), j == 0 ? 1.0f : 0.0f};
    });
    return Finish(std::move(m), "ruffle");
}

}  // namespace sw
