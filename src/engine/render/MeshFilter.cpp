/*
 * Hands out a shared read-only mesh until mesh() is called, which clones it and makes the clone
 * the shared mesh too, so readers of sharedMesh() see later edits.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/MeshCache.h"

namespace sw {

SW_REGISTER_COMPONENT(MeshFilter)

void MeshFilter::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    if (own_ && sharedMesh_.get() != own_.get()) own_.reset();
}

void MeshFilter::SetMesh(const MeshDesc& desc) {
    SetSharedMesh(MeshCache::Get(desc));
}

Mesh* MeshFilter::mesh() {
    if (!sharedMesh_) return nullptr;
    if (!own_ || own_.get() != sharedMesh_.get()) {
        own_ = std::make_shared<Mesh>(*sharedMesh_);
        own_->name += " (Instance)";
        sharedMesh_ = own_;
    }
    return own_.get();
}

}  // namespace sw
