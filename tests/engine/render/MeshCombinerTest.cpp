/*
 * Checks that several meshes, each with its own matrix, merge into one valid mesh. The parts come
 * from MeshGenerator, so their vertex and index counts can be compared directly with the merged
 * arrays. Further tests follow normals through stretching and mirroring, and feed in a damaged
 * part to see how much of it survives.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshCombiner.h"
#include "engine/render/MeshGenerator.h"

namespace {

using sw::CombineInstance;
using sw::Mesh;
using sw::MeshCombiner;
using sw::MeshGenerator;

// Sums the signed tetrahedra between the origin and each triangle. For a closed mesh the result is
// the enclosed volume, and reversing the winding flips its sign.
double SignedVolume(const Mesh& m) {
    double v = 0.0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        v -= glm::dot(glm::dvec3(m.positions[m.indices[i]]),
                      glm::cross(glm::dvec3(m.positions[m.indices[i + 1]]),
                                 glm::dvec3(m.positions[m.indices[i + 2]]))) /
             6.0;  // minus: the mesh winding is counter-clockwise in left-handed axes
    return v;
}

TEST(MeshCombiner, PlacesEveryPartAndKeepsItsIndices) {
    auto box = std::make_shared<const Mesh>(MeshGenerator::Box({1, 1, 1}));
    auto disc = std::make_shared<const Mesh>(MeshGenerator::Disc(0.5f, 12));
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, 0));
    const glm::mat4 lifted =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0, 2, 0)), glm::vec3(2.0f));

    // The third part has no mesh and must add nothing, as the vertex and index counts below
    // confirm.
    const Mesh out = Mesh::Combine({{box, moved}, {disc, lifted}, {nullptr, moved}});
    std::string why;
    ASSERT_TRUE(out.Validate(why)) << why;
    ASSERT_EQ(out.vertexCount(), box->vertexCount() + disc->vertexCount());
    ASSERT_EQ(out.indices.size(), box->indices.size() + disc->indices.size());
    for (size_t i = 0; i < box->vertexCount(); ++i)
        EXPECT_EQ(out.positions[i], box->positions[i] + glm::vec3(3, 0, 0));
    // The disc's vertices follow the box's, so each of its indices must be shifted by the box's
    // vertex count.
    const size_t base = box->vertexCount();
    for (size_t i = 0; i < disc->vertexCount(); ++i)
        EXPECT_EQ(out.positions[base + i], disc->positions[i] * 2.0f + glm::vec3(0, 2, 0));
    for (size_t k = 0; k < disc->indices.size(); ++k)
        EXPECT_EQ(out.indices[box->indices.size() + k], disc->indices[k] + base);
    // The moved box covers x from 2.5 to 3.5 and y from -0.5 to 0.5. The disc, doubled to radius 1
    // and lifted, covers -1 to 1 in x and z at y = 2.
    EXPECT_EQ(out.bounds.min(), glm::vec3(-1.0f, -0.5f, -1.0f));
    EXPECT_EQ(out.bounds.max(), glm::vec3(3.5f, 2.0f, 1.0f));
    EXPECT_EQ(out.subMeshCount(), 1);

    // Passing false keeps one submesh per part, with index ranges that follow each other in part
    // order.
    const Mesh split = MeshCombiner::Combine({{box, moved}, {disc, lifted}}, false);
    ASSERT_EQ(split.subMeshCount(), 2);
    EXPECT_EQ(split.GetSubMesh(0).indexCount, box->indices.size());
    EXPECT_EQ(split.GetSubMesh(1).indexStart, box->indices.size());
    EXPECT_EQ(split.GetSubMesh(1).indexCount, disc->indices.size());
}

TEST(MeshCombiner, NormalsFollowTheInverseTransposeAndMirrorsStayOutward) {
    auto sphere = std::make_shared<const Mesh>(MeshGenerator::Sphere(1.0f, 24, 12));
    const glm::vec3 scale(3.0f, 1.0f, 1.0f);
    // The rotation applies first and leaves the sphere's shape unchanged, so the result is an
    // ellipsoid aligned to the axes, with half-axes 3, 1 and 1.
    const glm::mat4 stretch =
        glm::rotate(glm::scale(glm::mat4(1.0f), scale), 0.7f, glm::vec3(0, 1, 0));
    const Mesh out = Mesh::Combine({{sphere, stretch}});
    // On an ellipsoid the true normal at p is proportional to p / scale².
    for (size_t i = 0; i < out.vertexCount(); ++i) {
        const glm::vec3 expected = glm::normalize(out.positions[i] / (scale * scale));
        EXPECT_GT(glm::dot(out.normals[i], expected), 0.999f) << "vertex " << i;
    }

    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    const double before = SignedVolume(*sphere);
    ASSERT_GT(before, 0.0);
    const Mesh mirrored = Mesh::Combine({{sphere, mirror}});
    // A mirror reverses winding. Without swapping the triangles' index order, the volume would
    // come out as minus the original.
    EXPECT_NEAR(SignedVolume(mirrored), before, 1e-6);
    for (size_t i = 0; i < mirrored.vertexCount(); ++i)
        EXPECT_GT(glm::dot(mirrored.normals[i], mirrored.positions[i]), 0.0f);
}

TEST(MeshCombiner, MalformedPartsLoseOnlyTheirBrokenTriangles) {
    auto broken = std::make_shared<Mesh>(MeshGenerator::Box({1, 1, 1}));
    broken->indices[0] = 999;                  // first triangle points outside
    broken->subMeshes = {{0, 12}, {30, 600}};  // second range runs past the end
    const Mesh out = Mesh::Combine({{broken, glm::mat4(1.0f)}}, false);
    std::string why;
    EXPECT_TRUE(out.Validate(why)) << why;
    // The first range holds 4 triangles, one of them broken, which leaves 3. The second starts at
    // 30 of the box's 36 indices, so 6 remain, which make 2 triangles.
    EXPECT_EQ(out.triangleCount(), 3u + 2u);
}

}  // namespace
