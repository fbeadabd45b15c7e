#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace sw {

class SimulatedPublisherSdk;

// Draws what the simulated publisher SDK has on screen, on the canvas it sits on: a
// full-screen panel naming the video or interstitial with its countdown and a skip button
// (a skipped video reports failure, a closed interstitial success), the banner strip, and a
// placeholder in each native ad's screen rectangle. It follows whichever SDK is installed,
// and shows nothing when that is not the simulation.
class SimulatedAdOverlayView : public Component {
    SW_COMPONENT(SimulatedAdOverlayView)
public:
    Ref<GameObject> fullScreenPanel;
    Ref<Text> titleLabel;
    Ref<Text> countdownLabel;
    Ref<Button> skipButton;
    Ref<Text> skipLabel;
    Ref<GameObject> bannerPanel;
    Ref<Text> bannerLabel;
    // A native ad placeholder: a RectTransform with a Text on itself or a child. Copies go
    // under nativeRoot, which covers the canvas (this object when unset).
    TemplateRef nativeTemplate;
    Ref<Transform> nativeRoot;

    std::string videoTitle = "Rewarded video";
    std::string interstitialTitle = "Interstitial";
    std::string skipText = "Skip";
    std::string closeText = "Close";
    // After a native placement that is still loading.
    std::string loadingSuffix = " (loading)";

    // Whole seconds left on the countdown label; -1 when no full-screen ad shows.
    int shownSeconds() const { return shownSeconds_; }
    // The placeholders made so far (the extra ones inactive).
    const std::vector<Ref<GameObject>>& nativeViews() const { return nativeViews_; }

    void Start() override;
    void Update() override;

    static void Reflect(Fields<SimulatedAdOverlayView>& f);

private:
    SimulatedPublisherSdk* CurrentSimulation() const;
    void Refresh(SimulatedPublisherSdk* sim);
    void RefreshNatives(SimulatedPublisherSdk& sim);
    void ShowCountdown(float remainingSeconds);
    float ScaleFactor() const;

    SimulatedPublisherSdk* bound_ = nullptr;
    uint64_t seenRevision_ = 0;
    bool seenFullScreen_ = false;
    bool refreshed_ = false;
    int shownSeconds_ = -1;
    std::vector<Ref<GameObject>> nativeViews_;
};

}  // namespace sw
