#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sw {
class Image;
}

// A fill gauge: shows a value against a maximum, easing the fill over a short time.
class TasteGauge : public sw::Component {
    SW_COMPONENT(TasteGauge)
public:
    static constexpr float kFillSeconds = 0.1f;

    float MaxValue = 10.0f;
    // Its fill amount shows Value / MaxValue.
    sw::Ref<sw::Image> Front;

    static void Reflect(sw::Fields<TasteGauge>& f);

    float Value() const { return _value; }
    void SetValue(float value) { UpdateValue(value); }
    // Stores the value and tweens the fill from where it is to value / MaxValue.
    void UpdateValue(float value);

private:
    float _value = 0.0f;
};
