#pragma once

#include <string>

#include "engine/content/Reflection.h"

// What the game says about itself (settings asset "ApplicationSetting").
struct ApplicationSetting {
    static constexpr const char* kAssetName = "ApplicationSetting";
    static constexpr const char* kDefaultProductName = "Stackwich";

    std::string productName = kDefaultProductName;

    // The asset's product name; the default when the asset is missing.
    static std::string ProductName();

    static void Reflect(sw::Fields<ApplicationSetting>& f) {
        f.Field("productName", &ApplicationSetting::productName);
    }
};
