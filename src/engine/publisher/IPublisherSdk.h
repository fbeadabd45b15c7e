#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/platform/ScreenRect.h"
#include "engine/publisher/PublisherTypes.h"

namespace sw {

// The publisher's monetisation SDK as the game calls it: ads by placement name, the store
// channel, remote configuration, analytics and the store's own pages. Every callback comes
// on the main thread.
class IPublisherSdk {
public:
    virtual ~IPublisherSdk() = default;

    // The store channel of the installed package ("oppo", "vivo", "common", ...).
    virtual std::string ChannelName() const = 0;
    // The publisher's project id as decimal text.
    virtual std::string ProjectId() const = 0;

    virtual bool IsAdReady(std::string_view placement) = 0;
    // The publisher's per-placement level gating.
    virtual bool IsAdAllowedInLevel(std::string_view placement, int level) = 0;
    // Rewarded videos and interstitials call `callback` (if set) exactly once, later, with
    // an AdResult code.
    virtual void OpenAd(AdType type, std::string_view placement, AdCallback callback) = 0;
    virtual void CloseAd(std::string_view placement) = 0;
    // A native ad filling a screen rectangle, now or once it has loaded.
    virtual void OpenNativeAd(const ScreenRect& area, std::string_view placement) = 0;
    virtual void OpenNativeAdWhenReady(const ScreenRect& area, std::string_view placement) = 0;
    virtual void ShowBanner(std::string_view placement) = 0;
    virtual void HideBanner(std::string_view placement) = 0;

    virtual std::string GetConfigValue(std::string_view name, std::string_view fallback) = 0;
    // Asks the server for the game configuration; `onLoaded` hears once, later, whether the
    // configuration values are now the server's.
    virtual void LoadGameConfig(bool refresh, GameConfigCallback onLoaded) = 0;
    // The raw answer of a server-side custom switch; empty until the server has answered.
    virtual std::string GetCustomSwitch(std::string_view name) = 0;
    bool GetServerSwitch(std::string_view name) { return GetCustomSwitch(name) == "1"; }

    virtual void ReportEvent(std::string_view name,
                             const std::map<std::string, std::string>& parameters) = 0;
    virtual void ReportLevelStart(std::string_view level) = 0;
    virtual void ReportLevelFail(std::string_view level, std::string_view value) = 0;
    virtual void ReportLevelFinish(std::string_view level, std::string_view value) = 0;

    virtual void OpenMoreGames() = 0;
    virtual void OpenUserAgreement() = 0;
    virtual void OpenPrivacyPolicy() = 0;
    virtual void OpenDebugDialog() = 0;
    virtual bool IsExitDialogSupported() = 0;
    virtual void OpenExitDialog() = 0;
    virtual void Quit() = 0;
};

}  // namespace sw
