#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sw {
class RectTransform;
}

// Turns the roulette's needle about its pivot.
class RouletteArrow : public sw::Component {
    SW_COMPONENT(RouletteArrow)
public:
    static void Reflect(sw::Fields<RouletteArrow>& f);

    void Init(float max) { _rotateAngleMax = max; }
    // c in [-1, 1]: the needle's eased position; ±1 is the full swing.
    void SetArrowRotate(float c);

    float RotateAngleMax() const { return _rotateAngleMax; }

private:
    sw::Ref<sw::RectTransform> _arrowCenter;
    float _rotateAngleMax = 25.0f;
};
