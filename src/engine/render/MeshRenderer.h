#pragma once

#include "engine/core/Object.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace sw {

// Draws the MeshFilter of its object with its materials:
// {"type": "MeshRenderer", "materials": ["Bread"], "shadowCastingMode": "Off"}.
class MeshRenderer : public Renderer {
    SW_COMPONENT(MeshRenderer)
public:
    // The MeshFilter on the same object, or null.
    MeshFilter* meshFilter() const;
    const Mesh* mesh() const;
    Bounds bounds() const override;

    static void Reflect(Fields<MeshRenderer>& f) {
        f.Field("materials", &MeshRenderer::materials_)
            .Field("shadowCastingMode", &MeshRenderer::shadowCastingMode)
            .Field("receiveShadows", &MeshRenderer::receiveShadows);
    }

private:
    mutable Ref<MeshFilter> filter_;
};

}  // namespace sw
