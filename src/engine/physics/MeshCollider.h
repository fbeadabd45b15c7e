#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace sw {

// A triangle mesh in the object's local space: a shared Mesh (by default the one of the
// object's MeshFilter when the collider wakes without one) or explicit vertex and index
// arrays. Non-convex meshes only stand still or move kinematically; under a simulated rigid
// body the mesh is used as its convex hull. The mesh is read when it is set, so a mesh
// edited later needs setting again.
class MeshCollider final : public Collider {
    SW_COMPONENT(MeshCollider)
public:
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

    void SetSharedMesh(std::shared_ptr<const Mesh> mesh);
    const std::shared_ptr<const Mesh>& sharedMesh() const { return sharedMesh_; }
    // Replaces the mesh by explicit arrays: three indices per triangle into `vertices`.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);

    // The mesh in use: the shared mesh's, or the explicit arrays.
    const std::vector<glm::vec3>& vertices() const;
    const std::vector<uint32_t>& indices() const;
    uint32_t meshRevision() const { return revision_; }

    // Empty when the mesh can be used; otherwise what is wrong with it.
    std::string Validate() const;

    ColliderShape shapeType() const override { return ColliderShape::Mesh; }
    void Awake() override;

    static void Reflect(Fields<MeshCollider>& f) {
        ReflectCollider(f);
        f.Field("convex", &MeshCollider::convex_)
            .Field("mesh", &MeshCollider::sharedMesh_)
            .Field("vertices", &MeshCollider::vertices_)
            .Field("indices", &MeshCollider::indices_);
    }

private:
    bool convex_ = false;
    std::shared_ptr<const Mesh> sharedMesh_;
    std::vector<glm::vec3> vertices_;
    std::vector<uint32_t> indices_;
    uint32_t revision_ = 0;
};

}  // namespace sw
