/*
 * Applies the fixed target frame rate and the authored vSyncCount in Awake.
 */
#include "debug/VSyncSetting.h"

#include "engine/core/Time.h"

SW_REGISTER_COMPONENT(VSyncSetting)

void VSyncSetting::Awake() {
    sw::Application::SetTargetFrameRate(kTargetFrameRate);
    sw::Application::SetVSyncCount(vSyncCount);
}
