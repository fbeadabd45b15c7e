#pragma once

#include <cstdint>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sw {
class Image;
class Text;
}  // namespace sw

// The mysterious bonus's percent gauge: a filled image and the number.
class MysteriousGauge : public sw::Component {
    SW_COMPONENT(MysteriousGauge)
public:
    // --- authored ---
    sw::Ref<sw::Image> FillImage;
    sw::Ref<sw::Text> GaugeText;

    static void Reflect(sw::Fields<MysteriousGauge>& f);

    int32_t PercentValue() const { return _percentValue; }
    // Fill amount value / 100 and the number as text.
    void SetPercentValue(int32_t value);
    // The fill amount alone.
    void SetValue(float value);

private:
    int32_t _percentValue = 0;
};
