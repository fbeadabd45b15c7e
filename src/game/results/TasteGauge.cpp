/*
 * Turns a value into an image's fill fraction, so 5 out of 10 fills half, and eases the image
 * towards it with a tween.
 */
#include "game/results/TasteGauge.h"

#include <cmath>

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

SW_REGISTER_COMPONENT(TasteGauge)

void TasteGauge::Reflect(sw::Fields<TasteGauge>& f) {
    f.Field("MaxValue", &TasteGauge::MaxValue).Field("Front", &TasteGauge::Front);
}

void TasteGauge::UpdateValue(float value) {
    _value = value;
    sw::Image* front = Front.Get();
    if (!front) return;
    float fill = value / MaxValue;
    // A gauge without a maximum shows nothing rather than a NaN fill.
    if (!std::isfinite(fill)) fill = 0.0f;
    // The tween outlives this call, so its callbacks hold a reference they can test rather than a
    // raw pointer.
    const sw::Ref<sw::Image> target(front);
    sw::Tweens::To(
        [target] {
            const sw::Image* image = target.Get();
            return image ? image->fillAmount() : 0.0f;
        },
        [target](float amount) {
            if (sw::Image* image = target.Get()) image->SetFillAmount(amount);
        },
        fill, kFillSeconds)
        .SetLink(front);
}
