/*
 * Lays optional overrides over the simulation's settings and turns result text into an AdResult.
 */
#include "engine/publisher/PublisherSimOptions.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace sw {

void PublisherSimOptions::ApplyTo(PublisherSimulationSetting& setting) const {
    if (channel) setting.Channel = *channel;
    if (projectId) setting.ProjectId = *projectId;
    if (adsReady) setting.AdsReady = *adsReady;
    if (result) setting.Result = *result;
    // Added without duplicates: asset {A} with options {A, B} gives {A, B}.
    for (const std::string& placement : notReadyPlacements)
        if (std::find(setting.NotReadyPlacements.begin(), setting.NotReadyPlacements.end(),
                      placement) == setting.NotReadyPlacements.end())
            setting.NotReadyPlacements.push_back(placement);
    if (delaySeconds) {
        if (*delaySeconds >= 0.0f) {
            setting.DelaySeconds = *delaySeconds;
        } else {
            Log::Warning("Publisher simulation: a negative ad delay is taken as 0");
            setting.DelaySeconds = 0.0f;
        }
    }
}

std::optional<AdResult> PublisherSimOptions::ParseResult(std::string_view text) {
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative char values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only the whole text matches: "Not-Ready" gives NotReady, while "1" with a space before it,
    // or an empty text, gives nullopt.
    if (lower == "success" || lower == "0") return AdResult::Success;
    if (lower == "failed" || lower == "1") return AdResult::Failed;
    if (lower == "notready" || lower == "not-ready" || lower == "-1") return AdResult::NotReady;
    return std::nullopt;
}

}  // namespace sw
