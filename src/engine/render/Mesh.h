#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Reflection.h"
#include "engine/core/Color.h"
#include "engine/render/Bounds.h"

namespace sw {

// A contiguous range of a mesh's index list drawn with one material.
struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    bool operator==(const SubMesh&) const = default;
};

struct CombineInstance;

// Triangle geometry in the game's axes (+X right, +Y up, +Z forward).
//
// Winding: counter-clockwise seen from outside in those axes (a viewer facing the surface
// with +X to its right and +Y up sees a, b, c turn counter-clockwise). As a formula:
// cross(c - a, b - a) points out, along the vertex normals. The camera's view matrix only
// flips z, so the triangle stays counter-clockwise on screen and GL's default front face
// (CCW) culls the back faces.
//
// Attribute arrays are parallel: positions, normals and uvs always have one entry per
// vertex; colours are optional (empty, or one per vertex).
class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    // Empty: the whole index list is one sub-mesh.
    std::vector<SubMesh> subMeshes;
    Bounds bounds;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int index) const;

    void Clear();
    void RecalculateBounds();
    // Area-weighted smooth normals from the triangles (vertices on a seam stay split).
    void RecalculateNormals();
    // False with the reason when the arrays disagree or an index is out of range.
    bool Validate(std::string& error) const;

    // One mesh from many, each placed by its matrix; see MeshCombiner.
    static Mesh Combine(const std::vector<CombineInstance>& parts, bool mergeSubMeshes = true);
};

// Mesh fields in content files take a mesh description (an object, or the name of a
// meshes/<Name>.json asset); equal descriptions share one mesh.
template <>
struct JsonReader<std::shared_ptr<const Mesh>> {
    static void Read(std::shared_ptr<const Mesh>& out, const Json& j, ReadContext& ctx);
};

}  // namespace sw
