#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

// Sets the frame pacing at creation: the game's per-frame smoothing is tuned for 60 frames
// per second.
class VSyncSetting : public sw::Component {
    SW_COMPONENT(VSyncSetting)
public:
    static constexpr int kTargetFrameRate = 60;

    // Display refreshes per swap for the window (0: do not wait for the display).
    int vSyncCount = 1;

    void Awake() override;

    static void Reflect(sw::Fields<VSyncSetting>& f) {
        f.Field("vSyncCount", &VSyncSetting::vSyncCount);
    }
};
