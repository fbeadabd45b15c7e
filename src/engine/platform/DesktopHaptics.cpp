/*
 * Stands in for a vibration motor by counting impacts per pattern and remembering the latest one.
 */
#include "engine/platform/DesktopHaptics.h"

#include <string>

#include "engine/core/Log.h"

namespace sw {

void DesktopHaptics::Play(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::LightImpact:
            ++light_;
            break;
        case HapticPattern::MediumImpact:
            ++medium_;
            break;
        case HapticPattern::HeavyImpact:
            ++heavy_;
            break;
        default:
            // A number from a settings asset that names no pattern.
            Log::Warning("Unknown haptic pattern " + std::to_string(static_cast<int>(pattern)));
            // Leaving here keeps last_ and the counters in step: an unknown number such as 9
            // changes neither.
            return;
    }
    last_ = pattern;
}

int DesktopHaptics::CountOf(HapticPattern pattern) const {
    switch (pattern) {
        case HapticPattern::LightImpact:
            return light_;
        case HapticPattern::MediumImpact:
            return medium_;
        case HapticPattern::HeavyImpact:
            return heavy_;
    }
    // Reached for a value outside the three patterns, which Play does not count.
    return 0;
}

void DesktopHaptics::Reset() {
    last_.reset();
    light_ = medium_ = heavy_ = 0;
}

}  // namespace sw
