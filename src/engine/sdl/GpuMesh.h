#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/sdl/GpuBuffer.h"
#include "engine/sdl/VertexArray.h"

namespace sw {

// A Mesh in GL buffers: interleaved position, normal, uv and colour (white when the mesh
// has none) at inputs 0-3, 32-bit indices, and the mesh's sub-mesh ranges.
class GpuMesh {
public:
    static constexpr uint32_t kPosition = 0;
    static constexpr uint32_t kNormal = 1;
    static constexpr uint32_t kUv = 2;
    static constexpr uint32_t kColour = 3;

    // Null, with the reason, for a mesh whose arrays disagree.
    static std::unique_ptr<GpuMesh> Upload(const Mesh& mesh, std::string& error);

    VertexArray& vertexArray() { return vao_; }
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    const SubMesh& subMesh(int i) const { return subMeshes_[static_cast<size_t>(i)]; }
    size_t vertexCount() const { return vertexCount_; }

private:
    GpuMesh();

    VertexArray vao_;
    GpuBuffer vertices_;
    GpuBuffer indices_;
    std::vector<SubMesh> subMeshes_;
    size_t vertexCount_ = 0;
};

}  // namespace sw
