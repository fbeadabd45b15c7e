#pragma once

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace sw {

// Procedural meshes (the game ships no model files). Every shape is centred on the origin;
// round shapes turn about +Y; flat shapes (plane, disc, ring) lie in XZ and face +Y.
// Normals point out and triangles wind as described on Mesh. Counts are clamped to sane
// ranges and sizes taken by magnitude, so any input gives a valid mesh.
class MeshGenerator {
public:
    static constexpr int kMaxRadialSegments = 256;
    static constexpr int kMaxRings = 128;
    static constexpr int kMaxPlaneSegments = 256;
    static constexpr int kMaxCornerSegments = 32;

    static Mesh Box(const glm::vec3& size);
    // `segments` steps make each rounded quarter; radius is clamped to half the smallest side.
    static Mesh RoundedBox(const glm::vec3& size, float radius, int segments);
    // Longitude segments around Y, latitude rings from pole to pole.
    static Mesh Sphere(float radius, int segments, int rings);
    static Mesh Cylinder(float radius, float height, int segments, bool caps = true);
    static Mesh Disc(float radius, int segments);
    // `height` is the total height, caps included (at least 2 × radius); `rings` per cap.
    static Mesh Capsule(float radius, float height, int segments, int rings);
    static Mesh Plane(const glm::vec2& sizeXZ, int segmentsX, int segmentsZ);
    // `radius` from the centre to the middle of the tube.
    static Mesh Torus(float radius, float tubeRadius, int segments, int tubeSegments);
    // A flat annulus.
    static Mesh Ring(float outerRadius, float innerRadius, int segments);
    // A round slab `height` thick whose rim rises and falls `waves` times around by up to
    // `amplitude` (the centre stays flat): a lettuce leaf, a frilled edge. `rings` radial steps.
    static Mesh Ruffle(float radius, float height, int waves, float amplitude, int segments,
                       int rings);
};

}  // namespace sw
