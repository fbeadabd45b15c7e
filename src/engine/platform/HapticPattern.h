#pragma once

#include "engine/content/Reflection.h"

namespace sw {

// Impact patterns of the haptics library; the numbers are the ones settings assets use.
enum class HapticPattern {
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

inline bool IsKnownHapticPattern(HapticPattern pattern) {
    return pattern == HapticPattern::LightImpact || pattern == HapticPattern::MediumImpact ||
           pattern == HapticPattern::HeavyImpact;
}

}  // namespace sw

SW_ENUM_NAMES(sw::HapticPattern, {"LightImpact", sw::HapticPattern::LightImpact},
              {"MediumImpact", sw::HapticPattern::MediumImpact},
              {"HeavyImpact", sw::HapticPattern::HeavyImpact})
