#pragma once

#include <string>

#include "engine/content/Reflection.h"

// Publisher-supplied contact values of the overlay (settings asset "PublisherContactSetting").
struct PublisherContactSetting {
    static constexpr const char* kAssetName = "PublisherContactSetting";

    // The customer-service account shown on oppo channels.
    std::string CustomerServiceAccount;

    static void Reflect(sw::Fields<PublisherContactSetting>& f) {
        f.Field("CustomerServiceAccount", &PublisherContactSetting::CustomerServiceAccount);
    }

    // The asset's account, empty when it is missing.
    static std::string Account();
};
