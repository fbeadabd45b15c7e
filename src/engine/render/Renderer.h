#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/IAnimatedPropertySink.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace sw {

class RendererRegistry;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// Base of everything drawn: its materials, shadow flags, and its place in the engine's
// list of live renderers (active and enabled), which the drawing backend walks each frame.
// Subclasses that override OnEnable/OnDisable must call these.
//
// Animation clips drive its material properties by name: the values go into this
// renderer's own material copies (as material() makes them), never the shared assets.
class Renderer : public Component, public IAnimatedPropertySink {
public:
    ~Renderer() override;

    // Materials as assigned (shared with every other user of the asset).
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first material, or null.
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copy of the first material, made on first access and used from
    // then on (sharedMaterial() returns it too); edits affect this renderer only. Null
    // without a material.
    Material* material();
    // Own copies of every material, made as material() does.
    const std::vector<std::shared_ptr<Material>>& materials();

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    bool castShadows() const { return shadowCastingMode != ShadowCastingMode::Off; }
    void SetCastShadows(bool on) {
        shadowCastingMode = on ? ShadowCastingMode::On : ShadowCastingMode::Off;
    }

    // World-space box around what is drawn.
    virtual Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

    // A property any of the materials has; -1 otherwise.
    int ResolveAnimatedProperty(std::string_view name) override;
    // From the first material that has it.
    glm::vec4 AnimatedPropertyValue(int id) const override;
    // Into every material that has it.
    void SetAnimatedProperty(int id, const glm::vec4& value) override;

protected:
    std::vector<std::shared_ptr<Material>> materials_;

private:
    friend class RendererRegistry;
    void MakeOwnCopy(size_t slot);

    // Made on first use: most renderers are never animated and never own a material copy.
    struct Extras {
        std::vector<std::string> animated;  // property names by animation id
        std::vector<bool> ownSlots;         // which materials_ entries are this renderer's copies
    };
    Extras& extras();
    std::unique_ptr<Extras> extras_;
    RendererRegistry* registry_ = nullptr;
    int32_t registryIndex_ = -1;
};

}  // namespace sw

SW_ENUM_NAMES(sw::ShadowCastingMode, {"Off", sw::ShadowCastingMode::Off},
              {"On", sw::ShadowCastingMode::On}, {"TwoSided", sw::ShadowCastingMode::TwoSided},
              {"ShadowsOnly", sw::ShadowCastingMode::ShadowsOnly})
