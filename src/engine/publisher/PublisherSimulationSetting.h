#pragma once

#include <string>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/publisher/PublisherTypes.h"

namespace sw {

// How the desktop stands in for the publisher SDK (settings asset "PublisherSimulation").
// The values here are the fallback when the asset is missing.
struct PublisherSimulationSetting {
    struct NamedValue {
        std::string Name;
        std::string Value;
        static void Reflect(Fields<NamedValue>& f) {
            f.Field("Name", &NamedValue::Name).Field("Value", &NamedValue::Value);
        }
    };
    struct LevelGate {
        std::string Placement;
        int FromLevel = 1;
        static void Reflect(Fields<LevelGate>& f) {
            f.Field("Placement", &LevelGate::Placement).Field("FromLevel", &LevelGate::FromLevel);
        }
    };

    std::string Channel = "common";
    std::string ProjectId = "0";
    // Channels whose builds show no ads: every ad succeeds at once, nothing is drawn.
    std::vector<std::string> AdFreeChannels = {"common", "bh", "sucai"};
    bool AdsReady = true;
    std::vector<std::string> NotReadyPlacements;
    // What a video or interstitial reports when its countdown runs out.
    AdResult Result = AdResult::Success;
    // Unscaled seconds a simulated video or interstitial stays on screen.
    float DelaySeconds = 3.0f;
    bool VideoSkippable = true;
    // Placements without a gate are allowed from this level on.
    int AdsAllowedFromLevel = 1;
    std::vector<LevelGate> LevelGates;
    std::vector<NamedValue> ConfigValues;
    // Whether a game-configuration load reports success (on the next frame).
    bool GameConfigLoads = true;
    std::vector<NamedValue> CustomSwitches;
    // The server "has not answered yet" for this many custom-switch queries.
    int CustomSwitchUnansweredQueries = 0;
    bool ExitDialogSupported = false;
    // Pages are only recorded when their address is empty.
    std::string MoreGamesUrl;
    std::string UserAgreementUrl;
    std::string PrivacyPolicyUrl;
    // How many of the latest calls the simulation remembers.
    int CallLogCapacity = 256;

    static void Reflect(Fields<PublisherSimulationSetting>& f) {
        using S = PublisherSimulationSetting;
        f.Field("Channel", &S::Channel)
            .Field("ProjectId", &S::ProjectId)
            .Field("AdFreeChannels", &S::AdFreeChannels)
            .Field("AdsReady", &S::AdsReady)
            .Field("NotReadyPlacements", &S::NotReadyPlacements)
            .Field("Result", &S::Result)
            .Field("DelaySeconds", &S::DelaySeconds)
            .Field("VideoSkippable", &S::VideoSkippable)
            .Field("AdsAllowedFromLevel", &S::AdsAllowedFromLevel)
            .Field("LevelGates", &S::LevelGates)
            .Field("ConfigValues", &S::ConfigValues)
            .Field("GameConfigLoads", &S::GameConfigLoads)
            .Field("CustomSwitches", &S::CustomSwitches)
            .Field("CustomSwitchUnansweredQueries", &S::CustomSwitchUnansweredQueries)
            .Field("ExitDialogSupported", &S::ExitDialogSupported)
            .Field("MoreGamesUrl", &S::MoreGamesUrl)
            .Field("UserAgreementUrl", &S::UserAgreementUrl)
            .Field("PrivacyPolicyUrl", &S::PrivacyPolicyUrl)
            .Field("CallLogCapacity", &S::CallLogCapacity);
    }
};

}  // namespace sw
