/*
 * Holds the settings of a sprite image and cuts its rectangle down for straight fills, reading
 * amount and origin through getters that correct bad authored values.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace sw {

SW_REGISTER_COMPONENT(Image)

void Image::Reflect(Fields<Image>& f) {
    ReflectGraphic(f);
    f.Field("sprite", &Image::sprite_)
        .Field("imageType", &Image::type_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("fillClockwise", &Image::fillClockwise_)
        .Field("preserveAspect", &Image::preserveAspect_);
}

float Image::fillAmount() const {
    // Authored values are not clamped on load.
    return std::isfinite(fillAmount_) ? std::clamp(fillAmount_, 0.0f, 1.0f) : 0.0f;
}

// Tested before clamping because std::clamp lets NaN through. Infinity becomes 0 as well, not 1.
void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

// The stored value stays as it is: origin 3 reads as 0 under a horizontal fill and as 3 again
// under Radial360.
int Image::fillOrigin() const {
    const int count = fillMethod_ == FillMethod::Radial360 ? 4 : 2;
    return fillOrigin_ >= 0 && fillOrigin_ < count ? fillOrigin_ : 0;
}

// For x 10, width 200 and amount 0.25, origin 0 gives x 10, width 50; origin 1 gives x 160, width
// 50.
Rect Image::FilledRect(const Rect& full) const {
    if (type_ != ImageType::Filled || fillMethod_ == FillMethod::Radial360) return full;
    const float amount = fillAmount();
    const bool fromMax = fillOrigin() == 1;
    Rect r = full;
    if (fillMethod_ == FillMethod::Horizontal) {
        r.width = full.width * amount;
        if (fromMax) r.x = full.xMax() - r.width;
    } else {
        r.height = full.height * amount;
        if (fromMax) r.y = full.yMax() - r.height;
    }
    return r;
}

}  // namespace sw
