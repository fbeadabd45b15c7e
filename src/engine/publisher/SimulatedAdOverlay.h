#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ScreenRect.h"
#include "engine/publisher/PublisherTypes.h"

namespace sw {

// A simulated video or interstitial covering the screen.
struct SimulatedFullScreenAd {
    std::string placement;
    AdType type = AdType::RewardedVideo;
    float remainingSeconds = 0.0f;
    bool skippable = true;
};

struct SimulatedNativeAd {
    std::string placement;
    ScreenRect area;
    bool loaded = false;  // "when ready" ads wait here until their placement is ready
};

// What the simulated publisher SDK has on screen, for a UI layer to draw. Listeners hear
// every ad appearing or going; the countdown is read each frame.
class SimulatedAdOverlay {
public:
    using ListenerToken = uint64_t;

    const std::optional<SimulatedFullScreenAd>& fullScreen() const { return fullScreen_; }
    bool bannerVisible() const { return bannerVisible_; }
    const std::string& bannerPlacement() const { return bannerPlacement_; }
    const std::vector<SimulatedNativeAd>& nativeAds() const { return natives_; }
    // Bumped on every change listeners hear of.
    uint64_t revision() const { return revision_; }

    ListenerToken AddListener(std::function<void()> listener);
    void RemoveListener(ListenerToken token);

private:
    friend class SimulatedPublisherSdk;

    void ShowFullScreen(SimulatedFullScreenAd ad);
    void SetRemaining(float seconds);
    void HideFullScreen();
    void SetBanner(bool visible, std::string_view placement);
    void ShowNative(std::string_view placement, const ScreenRect& area, bool loaded);
    void MarkNativeLoaded(size_t index);
    bool RemoveNatives(std::string_view placement);
    void Changed();

    std::optional<SimulatedFullScreenAd> fullScreen_;
    bool bannerVisible_ = false;
    std::string bannerPlacement_;
    std::vector<SimulatedNativeAd> natives_;
    uint64_t revision_ = 0;
    struct Listener {
        ListenerToken token;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    ListenerToken nextListener_ = 1;
    int notifying_ = 0;
};

}  // namespace sw
