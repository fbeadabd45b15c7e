/*
 * Looks up the settings asset on every call and returns a copy of its account.
 */
#include "publisher/PublisherContactSetting.h"

#include "engine/content/Content.h"

std::string PublisherContactSetting::Account() {
    const auto* setting = sw::Content::Settings<PublisherContactSetting>(kAssetName);
    return setting ? setting->CustomerServiceAccount : std::string();
}
