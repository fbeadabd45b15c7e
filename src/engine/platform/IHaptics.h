/*
 * Declares the interface through which game code plays a haptic pattern.
 */
#pragma once

#include "engine/platform/HapticPattern.h"

namespace sw {

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticPattern pattern) = 0;
};

}  // namespace sw
