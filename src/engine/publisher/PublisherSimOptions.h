#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/publisher/PublisherSimulationSetting.h"

namespace sw {

// Command-line overrides of the publisher simulation; unset fields keep the asset's value.
struct PublisherSimOptions {
    std::optional<std::string> channel;
    std::optional<std::string> projectId;
    std::optional<bool> adsReady;
    std::optional<AdResult> result;
    std::optional<float> delaySeconds;
    // Placements that report "not ready"; added to the asset's.
    std::vector<std::string> notReadyPlacements;

    void ApplyTo(PublisherSimulationSetting& setting) const;

    // "success", "failed", "notready" (any case) or the codes "0", "1", "-1".
    static std::optional<AdResult> ParseResult(std::string_view text);
};

}  // namespace sw
