#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/content/Reflection.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/Material.h"
#include "engine/tween/IAlphaTarget.h"
#include "engine/ui/UiComponent.h"

namespace sw {

class Canvas;
class RectTransform;

// Base of drawable UI elements (images, text labels). The element's rectangle is its
// RectTransform; the drawn colour is `color` times the cross-fade tint that buttons and
// toggles set, times the alpha of the canvas groups above it.
class Graphic : public UiComponent, public IAlphaTarget {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // The colour's alpha, for fade tweens.
    float alpha() const override { return color_.a; }
    void SetAlpha(float a) override { color_.a = a; }
    // Whether touches stop at this element (and reach the button or toggle above it).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // Set by selectable transitions and toggles; white and opaque by default.
    const Color& crossFadeColor() const { return crossFadeColor_; }
    void SetCrossFadeColor(const Color& c) { crossFadeColor_ = c; }
    float crossFadeAlpha() const { return crossFadeAlpha_; }
    void SetCrossFadeAlpha(float a) { crossFadeAlpha_ = a; }

    // The colour to draw with under canvas groups of the given combined alpha.
    Color DrawColor(float groupAlpha) const;

    // The material as assigned (shared with every other user of the asset); null for the
    // backend's plain UI drawing.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This element's own copy of its material, made on first access and used from then on
    // (sharedMaterial() returns it too), so edits reach this element only. Null without one.
    const std::shared_ptr<Material>& material();

    RectTransform* rectTransform() const;
    Graphic* AsGraphic() override { return this; }
    // The root canvas this element belongs to, or null.
    Canvas* canvas() const;

    // Whether a screen point hits the element. The event system passes the layout it
    // computed on its walk: `rect` in the space `localToScreen` maps to screen pixels.
    // Override for hit shapes other than the rectangle.
    virtual bool Raycast(glm::vec2 screenPoint, const glm::mat4& localToScreen,
                         const Rect& rect) const;
    // The same, working the layout out first.
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

protected:
    template <typename T>
    static void ReflectGraphic(Fields<T>& f) {
        f.Field("color", &Graphic::color_)
            .Field("raycastTarget", &Graphic::raycastTarget_)
            .Field("material", &Graphic::material_);
    }

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    Color crossFadeColor_ = Color::White();
    float crossFadeAlpha_ = 1.0f;
    std::shared_ptr<Material> material_;
    bool ownMaterial_ = false;
};

}  // namespace sw
