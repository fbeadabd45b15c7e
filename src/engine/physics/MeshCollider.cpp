/*
 * Keeps a collision mesh from one of two sources, a shared Mesh or explicit arrays, and checks
 * that it can be used. Each mesh setter empties the other source, raises the revision and notifies
 * the world. The accessors prefer the shared mesh, and Validate reads through them, so it judges
 * the mesh in use.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace sw {

SW_REGISTER_COMPONENT(MeshCollider)

void MeshCollider::Awake() {
    // As when a mesh collider is added to a drawn object: it takes the drawn mesh.
    if (sharedMesh_ || !vertices_.empty()) return;
    // With no MeshFilter the mesh stays empty, which Validate reports.
    if (const MeshFilter* filter = GetComponent<MeshFilter>()) sharedMesh_ = filter->sharedMesh();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    vertices_.clear();
    indices_.clear();
    ++revision_;
    MarkMeshChanged();
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
    sharedMesh_.reset();
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ++revision_;
    MarkMeshChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    MarkChanged();
}

const std::vector<glm::vec3>& MeshCollider::vertices() const {
    return sharedMesh_ ? sharedMesh_->positions : vertices_;
}

const std::vector<uint32_t>& MeshCollider::indices() const {
    return sharedMesh_ ? sharedMesh_->indices : indices_;
}

std::string MeshCollider::Validate() const {
    const std::vector<glm::vec3>& v = vertices();
    const std::vector<uint32_t>& idx = indices();
    if (v.empty()) return "the mesh has no vertices";
    for (const glm::vec3& p : v)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return "the mesh has a vertex that is not a finite number";
    // Convex meshes return before the index checks, so their indices may be empty or out of range;
    // four points are the fewest that can span a volume.
    if (convex_) return v.size() < 4 ? "a convex mesh needs at least 4 vertices" : "";
    if (idx.empty() || idx.size() % 3 != 0)
        return "the index count " + std::to_string(idx.size()) + " is not a positive multiple of 3";
    // With 4 vertices, index 3 passes and index 4 is reported.
    for (uint32_t i : idx)
        if (i >= v.size())
            return "index " + std::to_string(i) + " is out of range (" + std::to_string(v.size()) +
                   " vertices)";
    return "";
}

}  // namespace sw
