#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace sw {

// One mesh to combine and where it goes.
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 transform{1.0f};
};

// Bakes placed meshes into one (the food's paintable copy is made this way). Positions go
// through the matrix, normals through its inverse transpose; a mirroring matrix reverses
// the triangles so they still face out.
class MeshCombiner {
public:
    // mergeSubMeshes: one sub-mesh for everything, else one per sub-mesh of each input.
    // Inputs without a mesh are skipped.
    static Mesh Combine(const std::vector<CombineInstance>& parts, bool mergeSubMeshes = true);
};

}  // namespace sw
