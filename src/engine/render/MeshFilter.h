#pragma once

#include <memory>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDesc.h"

namespace sw {

// The mesh an object draws. Content files give it a description:
// {"type": "MeshFilter", "mesh": {"shape": "sphere", "radius": 0.3}} or a mesh asset name.
class MeshFilter : public Component {
    SW_COMPONENT(MeshFilter)
public:
    const std::shared_ptr<const Mesh>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh);
    // The shared mesh of a description.
    void SetMesh(const MeshDesc& desc);
    // This filter's own editable copy, made on first access (null without a mesh).
    Mesh* mesh();

    static void Reflect(Fields<MeshFilter>& f) { f.Field("mesh", &MeshFilter::sharedMesh_); }

private:
    std::shared_ptr<const Mesh> sharedMesh_;
    std::shared_ptr<Mesh> own_;
};

}  // namespace sw
