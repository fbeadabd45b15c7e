/*
 * Shows a whole-number percentage as a fill fraction and as digits, skipping whichever widget is
 * not set. SetPercentValue stores the number and hands the fraction to SetValue, which leaves the
 * number and text alone.
 */
#include "game/flow/MysteriousGauge.h"

#include <charconv>
#include <string_view>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

SW_REGISTER_COMPONENT(MysteriousGauge)

namespace {
constexpr float kFullPercent = 100.0f;
}

void MysteriousGauge::Reflect(sw::Fields<MysteriousGauge>& f) {
    f.Field("FillImage", &MysteriousGauge::FillImage)
        .Field("GaugeText", &MysteriousGauge::GaugeText);
}

void MysteriousGauge::SetPercentValue(int32_t value) {
    _percentValue = value;
    // No clamping happens here: 75 gives 0.75 and 120 gives 1.2.
    SetValue(static_cast<float>(value) / kFullPercent);
    if (sw::Text* text = GaugeText.Get()) {
        // Set every counted frame: formatted on the stack.
        char buffer[16];
        // An int32_t needs at most 11 characters with its sign, so 16 suffice; to_chars writes no
        // terminator, hence the explicit length.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        text->SetText(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
    }
}

void MysteriousGauge::SetValue(float value) {
    if (sw::Image* image = FillImage.Get()) image->SetFillAmount(value);
}
