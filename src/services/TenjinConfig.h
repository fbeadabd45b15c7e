#pragma once

#include <string>

#include "engine/content/Reflection.h"

// The install-attribution service's key, authored on the services root.
struct TenjinConfig {
    std::string apiKey;

    static void Reflect(sw::Fields<TenjinConfig>& f) { f.Field("apiKey", &TenjinConfig::apiKey); }
};
