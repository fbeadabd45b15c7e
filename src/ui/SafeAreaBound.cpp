/*
 * Turns the device's safe area from pixels into anchor fractions of the screen and sets them on
 * Target, doing nothing when Target is unset.
 */
#include "ui/SafeAreaBound.h"

#include <glm/glm.hpp>

#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"

SW_REGISTER_COMPONENT(SafeAreaBound)

void SafeAreaBound::Awake() {
    ApplySafeArea(sw::Platform::Device().SafeArea());
}

void SafeAreaBound::ApplySafeArea(const sw::ScreenRect& area) {
    sw::RectTransform* target = Target.Get();
    if (!target) return;
    const auto width = static_cast<float>(sw::Platform::Device().ScreenWidth());
    const auto height = static_cast<float>(sw::Platform::Device().ScreenHeight());
    // A screen that reports no size yet leaves the rectangle as authored.
    if (width <= 0.0f || height <= 0.0f) return;
    // On a 1000 by 2000 screen, an area at (0, 100) sized 1000 by 1800 gives anchors (0, 0.05) and
    // (1, 0.95).
    target->SetAnchorMin({area.x / width, area.y / height});
    target->SetAnchorMax({(area.x + area.width) / width, (area.y + area.height) / height});
}
