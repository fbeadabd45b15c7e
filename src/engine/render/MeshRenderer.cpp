/*
 * Caches the object's MeshFilter, looking it up again when the reference is empty or its target is
 * due for destruction; without a mesh, the bounds come from the base class.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace sw {

SW_REGISTER_COMPONENT(MeshRenderer)

MeshFilter* MeshRenderer::meshFilter() const {
    MeshFilter* f = filter_.Get();
    if (!f || f->IsDestroyRequested()) {
        f = GetComponent<MeshFilter>();
        filter_.Reset(f);
    }
    return f;
}

const Mesh* MeshRenderer::mesh() const {
    const MeshFilter* f = meshFilter();
    return f ? f->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m) return Renderer::bounds();
    return m->bounds.Transformed(transform()->localToWorldMatrix());
}

}  // namespace sw
