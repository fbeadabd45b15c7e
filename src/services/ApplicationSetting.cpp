/*
 * Reads the product name from the settings asset on each call, with a built-in fallback.
 */
#include "services/ApplicationSetting.h"

#include "engine/content/Content.h"

std::string ApplicationSetting::ProductName() {
    const auto* setting = sw::Content::Settings<ApplicationSetting>(kAssetName);
    return setting ? setting->productName : std::string(kDefaultProductName);
}
