#pragma once

#include <string>

#include "engine/content/Reflection.h"

// Publisher-supplied values of the bridge (settings asset "SdkControllerSetting").
struct SdkControllerSetting {
    // Shown as the feedback address in the development environment, where the SDK's
    // configuration is not available.
    std::string DevelopmentEmail;

    static void Reflect(sw::Fields<SdkControllerSetting>& f) {
        f.Field("DevelopmentEmail", &SdkControllerSetting::DevelopmentEmail);
    }
};
