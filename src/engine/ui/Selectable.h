#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/UiComponent.h"

namespace sw {

enum class SelectableTransition { None, ColorTint };

// Tints of a selectable's target graphic per state.
struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;
    // Seconds of real time (a paused game still shows presses).
    float fadeDuration = 0.1f;

    static void Reflect(Fields<ColorBlock>& f) {
        f.Field("normalColor", &ColorBlock::normalColor)
            .Field("pressedColor", &ColorBlock::pressedColor)
            .Field("disabledColor", &ColorBlock::disabledColor)
            .Field("colorMultiplier", &ColorBlock::colorMultiplier)
            .Field("fadeDuration", &ColorBlock::fadeDuration);
    }
};

// Base of the UI controls a pointer can press (buttons, toggles, text fields). It is
// interactable when its own flag is on and no canvas group above it says otherwise; a
// control that is not still stops touches but does nothing.
class Selectable : public UiComponent, public IPointerHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    SelectableTransition transition() const { return transition_; }
    void SetTransition(SelectableTransition t) { transition_ = t; }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    // The graphic the transition tints; the graphic on this object unless set.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { targetGraphic_.Reset(g); }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    template <typename T>
    static void ReflectSelectable(Fields<T>& f) {
        f.Field("interactable", &Selectable::interactable_)
            .Field("transition", &Selectable::transition_)
            .Field("colors", &Selectable::colors_)
            .Field("targetGraphic", &Selectable::targetGraphic_);
    }

private:
    Color TargetTint() const;
    void ApplyTint(bool instant);
    // What the canvas groups above allow, looked up again only when a group or the
    // hierarchy changed (the tint is checked every frame).
    bool GroupsInteractable() const;

    bool interactable_ = true;
    SelectableTransition transition_ = SelectableTransition::ColorTint;
    ColorBlock colors_;
    mutable Ref<Graphic> targetGraphic_;
    bool pressed_ = false;
    Color fadeFrom_ = Color::White();
    Color fadeTo_ = Color::White();
    float fadeElapsed_ = 0.0f;
    bool fading_ = false;
    mutable bool groupsInteractable_ = true;
    mutable uint64_t groupsSeen_ = ~uint64_t{0};
    mutable uint64_t hierarchySeen_ = ~uint64_t{0};
};

}  // namespace sw

SW_ENUM_NAMES(sw::SelectableTransition, {"None", sw::SelectableTransition::None},
              {"ColorTint", sw::SelectableTransition::ColorTint})
