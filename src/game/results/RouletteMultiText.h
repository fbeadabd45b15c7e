#pragma once

#include <string_view>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/results/RouletteHitRangeType.h"
#include "game/results/RouletteSetPlace.h"

namespace sw {
class RectTransform;
class Text;
}  // namespace sw

// One multiplier label on the roulette dial, turned to sit over its band.
class RouletteMultiText : public sw::Component {
    SW_COMPONENT(RouletteMultiText)
public:
    // Turned about the view axis by the controller.
    sw::Ref<sw::RectTransform> Rect;

    static void Reflect(sw::Fields<RouletteMultiText>& f);

    RouletteHitRangeType HitRangeType() const { return _hitRangeType; }
    RouletteSetPlace SetPlace() const { return _setPlace; }
    void SetText(std::string_view s);

private:
    RouletteHitRangeType _hitRangeType = RouletteHitRangeType::Center;
    RouletteSetPlace _setPlace = RouletteSetPlace::Center;
    sw::Ref<sw::Text> _text;
};
