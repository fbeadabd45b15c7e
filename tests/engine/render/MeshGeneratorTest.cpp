/*
 * Checks generated meshes against geometry that can be worked out independently: exact volumes and
 * areas, closed surfaces, and agreement between winding and normals. The helpers measure a mesh
 * from its positions and indices, and the tests run them over tables of shapes. Two tests fix the
 * winding convention itself, once on a box face and once through a camera's matrices. The rest
 * feed in extreme sizes and counts, and damage the arrays on purpose to exercise Mesh::Validate.
 * The helpers index without bounds checks, so a mesh has to be valid before it is measured.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include <glm/gtc/constants.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshGenerator.h"

namespace {

using sw::Mesh;
using sw::MeshGenerator;
constexpr float kPi = glm::pi<float>();

// Outward face direction under the mesh winding (counter-clockwise seen from outside in
// our left-handed axes).
glm::dvec3 FaceNormal(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c) {
    // The operands are swapped compared with the usual (b - a) x (c - a). With a = (-0.5, -0.5,
    // -0.5), b = (0.5, -0.5, -0.5) and c = (0.5, 0.5, -0.5), the result is (0, 0, -1), which
    // points out of the box's near face. It is not normalised: its length is twice the triangle's
    // area.
    return glm::cross(c - a, b - a);
}

// Volume enclosed by a closed mesh (divergence theorem); negative when triangles face in.
double SignedVolume(const Mesh& m) {
    double v = 0.0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::dvec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                         c = m.positions[m.indices[i + 2]];
        // One sixth of the triple product is the signed volume of the tetrahedron between the
        // origin and this triangle. Parts outside the mesh cancel between near and far faces, so
        // the origin need not lie inside.
        v += glm::dot(a, FaceNormal(a, b, c)) / 6.0;
    }
    return v;
}

// Adds up triangle areas regardless of which way they face, so it also works on open surfaces.
double Area(const Mesh& m) {
    double area = 0.0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::dvec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                         c = m.positions[m.indices[i + 2]];
        area += 0.5 * glm::length(glm::cross(b - a, c - a));
    }
    return area;
}

// With vertices welded by position, every directed edge of a closed, consistently wound
// surface appears exactly once and its reverse exactly once.
bool Watertight(const Mesh& m, std::string& why) {
    using Key = std::tuple<long long, long long, long long>;
    // Rounds a position to a grid of 0.0001. Vertices duplicated at seams and hard edges, with
    // equal positions but different normals, thus become one point. Features much smaller than the
    // grid would merge too.
    auto key = [&](uint32_t i) {
        const glm::vec3 p = m.positions[i];
        return Key{std::llround(p.x * 1e4), std::llround(p.y * 1e4), std::llround(p.z * 1e4)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const uint32_t t[3] = {m.indices[i], m.indices[i + 1], m.indices[i + 2]};
        for (int e = 0; e < 3; ++e) ++edges[{key(t[e]), key(t[(e + 1) % 3])}];
    }
    for (const auto& [edge, count] : edges) {
        // A count of 2 means that two triangles run along the edge in the same direction, so one
        // of them is flipped or duplicated.
        if (count != 1) {
            why = "a directed edge is used " + std::to_string(count) + " times";
            return false;
        }
        // A neighbour with matching winding crosses the shared edge the other way, so a missing
        // reverse means that no triangle adjoins there.
        if (!edges.count({edge.second, edge.first})) {
            why = "an edge has no opposite (a hole)";
            return false;
        }
    }
    return true;
}

// Each triangle's winding agrees with its vertex normals; returns the number that do not.
int MisWoundTriangles(const Mesh& m) {
    int bad = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const glm::dvec3 face = FaceNormal(m.positions[a], m.positions[b], m.positions[c]);
        // Only the sign matters, so the sum of the normals is not normalised. A triangle without
        // area gives 0 and counts as bad too.
        if (glm::dot(face, glm::dvec3(m.normals[a] + m.normals[b] + m.normals[c])) <= 0.0) ++bad;
    }
    return bad;
}

// One row of the closed-shape table. The mesh is built by a function so that construction happens
// inside the loop, after the trace with the shape's name is set.
struct ClosedCase {
    const char* name;
    std::function<Mesh()> make;
    double volume;     // exact volume of the ideal shape
    double tolerance;  // relative; the faceted mesh lies inside curved shapes
    // Where the outward direction at a vertex starts (the centre, or the tube's axis).
    std::function<glm::vec3(const glm::vec3&)> inner;
};

// Serves shapes whose vertex normals point away from the centre throughout. A torus cannot use it,
// because normals on the inside of the ring point towards the origin.
glm::vec3 Origin(const glm::vec3&) {
    return glm::vec3(0.0f);
}

double RoundedBoxVolume(glm::vec3 s, float r) {
    // Shrinking each side by 2r leaves the inner core. To it are added six face slabs, twelve
    // quarter cylinders that make one full cylinder per axis, and eight corner pieces that make
    // one ball. For {1, 0.2, 1} with r = 0.1 the core is flat, and the other terms are about 0.128
    // + 0.0503 + 0.0042 = 0.1825.
    const glm::dvec3 in = glm::dvec3(s) - 2.0 * r;
    return in.x * in.y * in.z + 2.0 * r * (in.x * in.y + in.y * in.z + in.x * in.z) +
           kPi * r * r * (in.x + in.y + in.z) + 4.0 / 3.0 * kPi * r * r * r;
}

TEST(MeshGenerator, ClosedShapesAreWatertightWithOutwardNormalsAndWinding) {
    // Capsule heights include the caps: radius 0.25 and height 1 leave a straight part of 0.5,
    // while radius 0.5 leaves none and gives a sphere. The torus volume is 2 pi² R r², with R =
    // 0.5 and r² = 0.01.
    const std::vector<ClosedCase> cases = {
        {"box",
         [] {
             return MeshGenerator::Box({1, 2, 3});
         },
         6.0, 1e-6, Origin},
        {"roundedBox",
         [] {
             return MeshGenerator::RoundedBox({1, 0.2f, 1}, 0.05f, 4);
         },
         RoundedBoxVolume({1, 0.2f, 1}, 0.05f), 0.01, Origin},
        // Radius at half the thinnest side: the flat span of that axis vanishes.
        {"roundedBoxFullyRound",
         [] {
             return MeshGenerator::RoundedBox({1, 0.2f, 1}, 0.1f, 6);
         },
         RoundedBoxVolume({1, 0.2f, 1}, 0.1f), 0.01, Origin},
        {"sphere", [] { return MeshGenerator::Sphere(0.5f, 48, 24); }, 4.0 / 3.0 * kPi * 0.125,
         0.02, Origin},
        {"cylinder", [] { return MeshGenerator::Cylinder(0.5f, 1.0f, 48, true); }, kPi * 0.25, 0.01,
         Origin},
        {"capsule", [] { return MeshGenerator::Capsule(0.25f, 1.0f, 48, 12); },
         kPi * 0.0625 * 0.5 + 4.0 / 3.0 * kPi * 0.015625, 0.02, Origin},
        {"capsuleWithoutStraightPart", [] { return MeshGenerator::Capsule(0.5f, 1.0f, 32, 8); },
         4.0 / 3.0 * kPi * 0.125, 0.03, Origin},
        {"torus", [] { return MeshGenerator::Torus(0.5f, 0.1f, 64, 24); },
         2.0 * kPi * kPi * 0.5 * 0.01, 0.02,
         [](const glm::vec3& p) { return glm::normalize(glm::vec3(p.x, 0, p.z)) * 0.5f; }},
    };
    for (const ClosedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh m = c.make();
        std::string why;
        // Fatal, unlike most checks below, because the helpers would read out of range on a mesh
        // with bad indices.
        ASSERT_TRUE(m.Validate(why)) << why;
        ASSERT_GT(m.triangleCount(), 0u);
        EXPECT_TRUE(Watertight(m, why)) << why;
        EXPECT_NEAR(SignedVolume(m), c.volume, c.volume * c.tolerance);
        EXPECT_EQ(MisWoundTriangles(m), 0);
        int inward = 0;
        for (size_t i = 0; i < m.vertexCount(); ++i) {
            EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f);
            // The normal must point away from the inner reference point. For the torus, that is
            // the nearest point on the circle at the tube's centre.
            if (glm::dot(m.normals[i], m.positions[i] - c.inner(m.positions[i])) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0);
        for (const glm::vec3& p : m.positions) EXPECT_TRUE(m.bounds.Contains(p));
    }
}

// The convention itself: a camera at -Z looking along +Z (+X right, +Y up on its screen)
// sees the box's near face turn counter-clockwise.
TEST(MeshGenerator, TrianglesTurnCounterClockwiseSeenFromOutside) {
    const Mesh box = MeshGenerator::Box({1, 1, 1});
    int checked = 0;
    for (size_t i = 0; i + 2 < box.indices.size(); i += 3) {
        const glm::vec3 a = box.positions[box.indices[i]], b = box.positions[box.indices[i + 1]],
                        c = box.positions[box.indices[i + 2]];
        // The near face lies at z = -0.5, so a triangle with any corner further back belongs to
        // another side.
        if (a.z > -0.5f || b.z > -0.5f || c.z > -0.5f) continue;
        // Screen of that viewer: x right, y up. Positive signed area = counter-clockwise.
        const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        EXPECT_GT(area, 0.0f);
        ++checked;
    }
    // A face has two triangles. The count also stops the test from passing when the filter lets
    // nothing through.
    EXPECT_EQ(checked, 2);
}

// Through the camera's own GL matrices: exactly the triangles facing the camera come out
// counter-clockwise in normalised device coordinates (GL's default front face).
TEST(MeshGenerator, FacesTowardTheCameraAreCounterClockwiseOnTheGlScreen) {
    sw::Engine engine;
    auto* camera = sw::GameObject::Create("Camera")->AddComponent<sw::Camera>();
    camera->transform()->SetPosition({0.4f, 1.0f, -4.0f});
    camera->transform()->SetEulerAngles({12.0f, -5.0f, 3.0f});
    // The capsule stays at the origin without a transform of its own, so projection times view
    // takes its vertices straight to clip space.
    const glm::mat4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix();
    const glm::vec3 eye = camera->transform()->position();
    const Mesh m = MeshGenerator::Capsule(0.5f, 1.6f, 16, 4);
    int front = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::vec2 ndc[3];
        glm::vec3 centre(0.0f);
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 p = m.positions[m.indices[i + static_cast<size_t>(k)]];
            const glm::vec4 c = clip * glm::vec4(p, 1.0f);
            // The perspective divide. The capsule lies in front of the camera, so w is positive
            // and the divide does not mirror the triangle.
            ndc[k] = glm::vec2(c) / c.w;
            centre += p / 3.0f;
        }
        const glm::dvec3 face = FaceNormal(m.positions[m.indices[i]], m.positions[m.indices[i + 1]],
                                           m.positions[m.indices[i + 2]]);
        // Cosine between the face's outward direction and the direction to the eye. It is measured
        // from the triangle's own centre, because under perspective the camera's forward axis
        // alone does not decide which faces are visible.
        const double facing =
            glm::dot(glm::normalize(face), glm::dvec3(glm::normalize(eye - centre)));
        if (std::abs(facing) < 0.05) continue;  // edge-on: the sign of a sliver is noise
        const float area = (ndc[1].x - ndc[0].x) * (ndc[2].y - ndc[0].y) -
                           (ndc[2].x - ndc[0].x) * (ndc[1].y - ndc[0].y);
        // Comparing the two signs tests both directions: facing triangles must be
        // counter-clockwise and the others must not.
        EXPECT_EQ(area > 0.0f, facing > 0.0) << "triangle " << i / 3;
        front += facing > 0.0 ? 1 : 0;
    }
    // Makes sure that enough visible triangles passed the edge-on filter for the comparison to
    // mean something.
    EXPECT_GT(front, 20);
}

TEST(MeshGenerator, FlatShapesFaceUpWithTheirArea) {
    struct FlatCase {
        const char* name;
        Mesh mesh;
        double area, tolerance;
    };
    // The ring's area is pi (1 - 0.25). The cylinder has neither height nor caps, so its area is 0
    // although its arrays must still be valid.
    const std::vector<FlatCase> cases = {
        {"plane", MeshGenerator::Plane({2, 3}, 4, 2), 6.0, 1e-6},
        {"disc", MeshGenerator::Disc(0.5f, 64), kPi * 0.25, 0.01},
        {"ring", MeshGenerator::Ring(1.0f, 0.5f, 64), kPi * 0.75, 0.01},
        {"cylinderWithoutCaps", MeshGenerator::Cylinder(0.5f, 0.0f, 16, false), 0.0, 1e-6},
    };
    for (const FlatCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        ASSERT_TRUE(c.mesh.Validate(why)) << why;
        // The small constant keeps the tolerance above zero for the case whose area is 0.
        EXPECT_NEAR(Area(c.mesh), c.area, c.area * c.tolerance + 1e-9);
        // Triangles without area have no direction, so the winding checks cannot apply.
        if (c.area == 0.0) continue;
        EXPECT_EQ(MisWoundTriangles(c.mesh), 0);
        for (const glm::vec3& n : c.mesh.normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
        for (size_t i = 0; i + 2 < c.mesh.indices.size(); i += 3) {
            const glm::dvec3 face = FaceNormal(c.mesh.positions[c.mesh.indices[i]],
                                               c.mesh.positions[c.mesh.indices[i + 1]],
                                               c.mesh.positions[c.mesh.indices[i + 2]]);
            EXPECT_GT(face.y, 0.0);
        }
    }
    const Mesh plane = MeshGenerator::Plane({2, 3}, 4, 2);
    // Four by two cells need one more vertex than cells in each direction. The second size
    // component runs along z, which gives the half extent of 1.5 below.
    EXPECT_EQ(plane.vertexCount(), 5u * 3u);
    EXPECT_EQ(plane.bounds.extents, glm::vec3(1.0f, 0.0f, 1.5f));
}

// The slab is displaced, never thinned: every column keeps its thickness, so the volume is
// the flat disc's however far the rim rises.
TEST(MeshGenerator, RuffleIsAClosedSlabWhoseRimWavesAndWhoseMiddleStaysFlat) {
    constexpr float kRadius = 0.9f, kHeight = 0.05f, kAmplitude = 0.12f;
    // With zero waves the amplitude must have no effect, which leaves a plain flat slab for
    // comparison.
    for (const int waves : {0, 7}) {
        SCOPED_TRACE(waves);
        const Mesh m = MeshGenerator::Ruffle(kRadius, kHeight, waves, kAmplitude, 96, 6);
        std::string why;
        ASSERT_TRUE(m.Validate(why)) << why;
        EXPECT_TRUE(Watertight(m, why)) << why;
        EXPECT_EQ(MisWoundTriangles(m), 0);
        // The tolerance is 0.00045 against a volume of about 0.127, or roughly 0.35 percent. That
        // leaves room for the 96-sided outline, which falls slightly short of a true circle.
        EXPECT_NEAR(SignedVolume(m), kPi * kRadius * kRadius * kHeight, 0.01 * kRadius * kHeight);
        // Both start beyond the opposite end of the slab's range, so the first vertex replaces
        // them.
        float highest = -1.0f, lowest = 1.0f;
        for (size_t i = 0; i < m.vertexCount(); ++i) {
            EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f);
            const glm::vec3 p = m.positions[i];
            // Vertices on the axis belong to the top or bottom centre, which must stay at y =
            // 0.025 or -0.025.
            if (glm::length(glm::vec2(p.x, p.z)) < 1e-5f) {
                EXPECT_NEAR(std::abs(p.y), kHeight / 2, 1e-6f) << "the middle stays flat";
            }
            highest = std::max(highest, p.y);
            lowest = std::min(lowest, p.y);
            EXPECT_TRUE(m.bounds.Contains(p));
        }
        const float swing = waves == 0 ? 0.0f : kAmplitude;
        // With waves the rim peaks near 0.025 + 0.12 = 0.145, and without them at 0.025.
        EXPECT_NEAR(highest, kHeight / 2 + swing, 0.01f);
        EXPECT_NEAR(lowest, -kHeight / 2 - swing, 0.01f);
    }
}

TEST(MeshGenerator, OutOfRangeInputsStillGiveValidBoundedMeshes) {
    // Negative, zero, contradictory, huge and NaN inputs. The meshes are built while this table is
    // initialised, so a generator that hung or crashed would do so before the loop.
    const std::vector<std::pair<const char*, Mesh>> cases = {
        {"negative box", MeshGenerator::Box({-1, -2, -3})},
        {"radius above half side", MeshGenerator::RoundedBox({1, 1, 1}, 5.0f, 1000)},
        {"huge sphere counts", MeshGenerator::Sphere(1.0f, 1 << 30, 1 << 30)},
        {"zero sphere", MeshGenerator::Sphere(0.0f, 0, 0)},
        {"capsule shorter than its caps", MeshGenerator::Capsule(1.0f, 0.5f, 2, 0)},
        {"negative plane counts", MeshGenerator::Plane({1, 1}, -5, 0)},
        {"inner radius above outer", MeshGenerator::Ring(0.5f, 2.0f, 8)},
        {"ruffle of nothing with endless waves",
         MeshGenerator::Ruffle(0.0f, -1.0f, 1 << 30, std::nanf(""), 0, 0)},
    };
    for (const auto& [name, m] : cases) {
        SCOPED_TRACE(name);
        std::string why;
        EXPECT_TRUE(m.Validate(why)) << why;
        // Some rows ask for 2^30 segments, so this bound holds only if the generators limit their
        // counts.
        EXPECT_LE(m.vertexCount(), 70000u);
        // A NaN or an infinity in any coordinate makes the sum non-finite, so one test covers all
        // three.
        for (const glm::vec3& p : m.positions) EXPECT_TRUE(std::isfinite(p.x + p.y + p.z));
    }
    const Mesh box = MeshGenerator::Box({-1, -2, -3});
    // The sign of a size is dropped: sides of -1, -2 and -3 give the same half extents as 1, 2 and
    // 3.
    EXPECT_EQ(box.bounds.extents, glm::vec3(0.5f, 1.0f, 1.5f));
    // A fully rounded cube is a ball.
    const Mesh ball = MeshGenerator::RoundedBox({1, 1, 1}, 5.0f, 8);
    // The requested radius of 5 is cut to half the side, 0.5. The inner core shrinks to a point,
    // and each vertex lies 0.5 from the centre.
    for (const glm::vec3& p : ball.positions) EXPECT_NEAR(glm::length(p), 0.5f, 1e-5f);
}

TEST(Mesh, ValidateReportsBrokenArrays) {
    Mesh m = MeshGenerator::Box({1, 1, 1});
    std::string why;
    ASSERT_TRUE(m.Validate(why));
    Mesh badIndex = m;
    // Valid indices end at vertexCount - 1, so this is the smallest value out of range.
    badIndex.indices[4] = static_cast<uint32_t>(m.vertexCount());
    EXPECT_FALSE(badIndex.Validate(why));
    EXPECT_NE(why.find("out of range"), std::string::npos);
    Mesh badNormals = m;
    // Leaves one normal fewer than there are positions, which Validate must refuse.
    badNormals.normals.pop_back();
    EXPECT_FALSE(badNormals.Validate(why));
    Mesh badSub = m;
    // The box has 36 indices and this range would end at 39. Start and count are both multiples of
    // 3, so the overrun is what is wrong with it.
    badSub.subMeshes = {{30, 9}};
    EXPECT_FALSE(badSub.Validate(why));

    // Recalculated normals of a smooth sphere match the generated ones.
    Mesh sphere = MeshGenerator::Sphere(1.0f, 24, 12);
    // Copied first, because RecalculateNormals overwrites the normals in place.
    const std::vector<glm::vec3> generated = sphere.normals;
    sphere.RecalculateNormals();
    for (size_t i = 0; i < generated.size(); ++i) {
        if (std::abs(generated[i].y) > 0.99f) continue;  // pole and seam copies differ
        // 24 segments give 25 vertices per row, the first and last of which share a position on
        // the seam. Each touches triangles on one side only, so its recalculated normal leans away
        // from the generated one.
        if (i % 25 == 0 || i % 25 == 24) continue;
        EXPECT_GT(glm::dot(sphere.normals[i], generated[i]), 0.99f);
    }
}

}  // namespace
