/*
 * Works out how a UI element is tinted, which material it owns, which canvas it is on and whether
 * a point hits it.
 */
#include "engine/ui/Graphic.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace sw {

// The alphas multiply: 0.5 in the colour and 0.5 in the group give 0.25 with no cross-fade.
Color Graphic::DrawColor(float groupAlpha) const {
    return {color_.r * crossFadeColor_.r, color_.g * crossFadeColor_.g,
            color_.b * crossFadeColor_.b,
            color_.a * crossFadeColor_.a * crossFadeAlpha_ * groupAlpha};
}

void Graphic::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownMaterial_ = false;
}

// The flag makes the copy happen once per assigned material; SetSharedMaterial clears it, so a new
// material is copied afresh.
const std::shared_ptr<Material>& Graphic::material() {
    if (material_ && !ownMaterial_) {
        material_ = material_->CreateInstance();
        ownMaterial_ = true;
    }
    return material_;
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

// Keeps the last canvas found on the way up, so an outer canvas wins over a nested one.
Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    for (const GameObject* o = gameObject(); o; o = o->parentObject())
        if (Canvas* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

bool Graphic::Raycast(glm::vec2 screenPoint, const glm::mat4& localToScreen,
                      const Rect& rect) const {
    return RectTransform::RectContainsScreenPoint(localToScreen, rect, screenPoint);
}

bool Graphic::ContainsScreenPoint(glm::vec2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && Raycast(screenPoint, rt->localToScreenMatrix(), rt->rect());
}

}  // namespace sw
