#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/publisher/IPublisherSdk.h"
#include "engine/publisher/PublisherSimOptions.h"
#include "engine/publisher/PublisherSimulationSetting.h"
#include "engine/publisher/SimulatedAdOverlay.h"

namespace sw {

// One call the game made into the SDK.
struct PublisherCall {
    std::string operation;  // "OpenAd", "IsAdReady", ...
    std::string placement;  // or the name asked for
    std::string detail;     // ad type, level, parameters, ...
    int64_t frame = -1;     // the engine frame, -1 outside an engine
};

// The publisher SDK on a desktop. On ad-free channels every ad succeeds at once and nothing
// is shown; on the others videos and interstitials appear in the overlay model for their
// delay and report when it runs out, or when skipped. Results are delivered at the start of
// a frame, counted in unscaled time so a paused game still gets them.
class SimulatedPublisherSdk : public IPublisherSdk {
public:
    explicit SimulatedPublisherSdk(PublisherSimulationSetting setting = {});
    ~SimulatedPublisherSdk() override;
    SimulatedPublisherSdk(const SimulatedPublisherSdk&) = delete;
    SimulatedPublisherSdk& operator=(const SimulatedPublisherSdk&) = delete;

    // The "PublisherSimulation" settings asset with the command-line overrides on top.
    static std::unique_ptr<SimulatedPublisherSdk> FromAssets(
        const PublisherSimOptions& options = {});

    std::string ChannelName() const override;
    std::string ProjectId() const override;
    bool IsAdReady(std::string_view placement) override;
    bool IsAdAllowedInLevel(std::string_view placement, int level) override;
    void OpenAd(AdType type, std::string_view placement, AdCallback callback) override;
    void CloseAd(std::string_view placement) override;
    void OpenNativeAd(const ScreenRect& area, std::string_view placement) override;
    void OpenNativeAdWhenReady(const ScreenRect& area, std::string_view placement) override;
    void ShowBanner(std::string_view placement) override;
    void HideBanner(std::string_view placement) override;
    std::string GetConfigValue(std::string_view name, std::string_view fallback) override;
    void LoadGameConfig(bool refresh, GameConfigCallback onLoaded) override;
    std::string GetCustomSwitch(std::string_view name) override;
    void ReportEvent(std::string_view name,
                     const std::map<std::string, std::string>& parameters) override;
    void ReportLevelStart(std::string_view level) override;
    void ReportLevelFail(std::string_view level, std::string_view value) override;
    void ReportLevelFinish(std::string_view level, std::string_view value) override;
    void OpenMoreGames() override;
    void OpenUserAgreement() override;
    void OpenPrivacyPolicy() override;
    void OpenDebugDialog() override;
    bool IsExitDialogSupported() override;
    void OpenExitDialog() override;
    void Quit() override;

    // The live configuration; tests and the debug panel may change it at any time.
    PublisherSimulationSetting& setting() { return setting_; }
    bool IsAdFreeChannel() const;

    // Read-only state; non-const only to add listeners.
    SimulatedAdOverlay& overlay() { return overlay_; }
    const SimulatedAdOverlay& overlay() const { return overlay_; }
    // The player closes the ad early: a video reports failure (no reward), an interstitial
    // success. False when nothing is shown or it cannot be skipped.
    bool Skip();
    // The ad's countdown ran out: it reports the configured result. False when none is shown.
    bool Finish();
    // Runs the countdown and delivers due results; the frame hook calls it. An SDK must not
    // be destroyed from inside one of its own callbacks.
    void Advance(float unscaledSeconds);

    // The latest calls, oldest first (at most CallLogCapacity).
    std::vector<PublisherCall> Calls() const;
    size_t CallCount(std::string_view operation) const;
    void ClearCalls();
    size_t pendingResults() const { return queued_.size(); }

private:
    class FrameLink;

    void Record(std::string_view operation, std::string_view placement = {},
                std::string_view detail = {}) const;
    void Queue(AdCallback callback, AdResult result);
    void EndFullScreen(AdResult result);
    void OpenPage(const char* operation, const std::string& url);
    void EnsureTicking();
    bool Showing() const;
    bool Ready(std::string_view placement) const;

    PublisherSimulationSetting setting_;
    SimulatedAdOverlay overlay_;
    struct ActiveAd {
        AdCallback callback;
        AdType type;
        double remaining;
    };
    std::optional<ActiveAd> active_;
    std::vector<std::pair<AdCallback, AdResult>> queued_;
    std::vector<std::pair<AdCallback, AdResult>> delivering_;
    int switchQueries_ = 0;
    FrameLink* link_ = nullptr;

    // A ring of the latest calls; slots keep their string storage between calls.
    mutable std::vector<PublisherCall> calls_;
    mutable size_t callsNext_ = 0;
    mutable size_t callsTotal_ = 0;
};

}  // namespace sw
