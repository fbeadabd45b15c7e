/*
 * Mirrors the simulation's ad state onto UI objects by polling once per frame. Update compares the
 * current SDK, its overlay revision and the full-screen state with what was last drawn, and calls
 * Refresh only on a difference; the countdown alone is checked every frame while an ad shows.
 * Native placeholders form a pool that grows to the largest number of ads seen and is then reused.
 */
#include "engine/publisher/SimulatedAdOverlayView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/publisher/Publisher.h"
#include "engine/publisher/SimulatedPublisherSdk.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace sw {

SW_REGISTER_COMPONENT(SimulatedAdOverlayView)

namespace {

// Tolerates an unset reference, and leaves objects already in the wanted state alone.
void SetActive(const Ref<GameObject>& object, bool active) {
    if (object && object->activeSelf() != active) object->SetActive(active);
}

}  // namespace

void SimulatedAdOverlayView::Reflect(Fields<SimulatedAdOverlayView>& f) {
    using V = SimulatedAdOverlayView;
    f.Field("fullScreenPanel", &V::fullScreenPanel)
        .Field("titleLabel", &V::titleLabel)
        .Field("countdownLabel", &V::countdownLabel)
        .Field("skipButton", &V::skipButton)
        .Field("skipLabel", &V::skipLabel)
        .Field("bannerPanel", &V::bannerPanel)
        .Field("bannerLabel", &V::bannerLabel)
        .Field("nativeTemplate", &V::nativeTemplate)
        .Field("nativeRoot", &V::nativeRoot)
        .Field("videoTitle", &V::videoTitle)
        .Field("interstitialTitle", &V::interstitialTitle)
        .Field("skipText", &V::skipText)
        .Field("closeText", &V::closeText)
        .Field("loadingSuffix", &V::loadingSuffix);
}

void SimulatedAdOverlayView::Start() {
    if (skipButton) {
        (void)skipButton->onClick.Add([this] {
            // Looked up at click time, not captured, so a click after an SDK swap reaches the
            // current simulation or does nothing.
            if (SimulatedPublisherSdk* sim = CurrentSimulation()) sim->Skip();
        });
    }
    Refresh(CurrentSimulation());
}

// Null when the installed SDK is of another type. With none installed, Publisher::Sdk() creates
// the default simulation, so this call can be what builds it.
SimulatedPublisherSdk* SimulatedAdOverlayView::CurrentSimulation() const {
    return dynamic_cast<SimulatedPublisherSdk*>(&Publisher::Sdk());
}

void SimulatedAdOverlayView::Update() {
    SimulatedPublisherSdk* sim = CurrentSimulation();
    // The SDK may be swapped (tests, the app installing the real one): only the current one
    // is ever read.
    const bool showing = sim && sim->overlay().fullScreen().has_value();
    // The revision alone is not enough: two simulations may both stand at 2, so the pointer is
    // compared as well. The first frame is covered by refreshed_.
    if (!refreshed_ || sim != bound_ || (sim && sim->overlay().revision() != seenRevision_) ||
        showing != seenFullScreen_)
        Refresh(sim);
    if (showing) ShowCountdown(sim->overlay().fullScreen()->remainingSeconds);
}

void SimulatedAdOverlayView::Refresh(SimulatedPublisherSdk* sim) {
    refreshed_ = true;
    // Kept for comparison only and never dereferenced, since the simulation it points to may be
    // gone by the next frame.
    bound_ = sim;
    seenRevision_ = sim ? sim->overlay().revision() : 0;
    const auto* full = sim ? &sim->overlay().fullScreen() : nullptr;
    seenFullScreen_ = full && full->has_value();

    SetActive(fullScreenPanel, seenFullScreen_);
    if (seenFullScreen_) {
        // The first star reaches the optional, the second the ad inside it; seenFullScreen_ has
        // established that both exist.
        const SimulatedFullScreenAd& ad = **full;
        const bool video = ad.type == AdType::RewardedVideo;
        if (titleLabel)
            titleLabel->SetText((video ? videoTitle : interstitialTitle) + ": " + ad.placement);
        if (skipButton) skipButton->gameObject()->SetActive(ad.skippable);
        if (skipLabel) skipLabel->SetText(video ? skipText : closeText);
        // ShowCountdown never computes -1, so this forces the label to be rewritten even if the
        // new ad starts at the same second as the last one showed.
        shownSeconds_ = -1;
        ShowCountdown(ad.remainingSeconds);
    } else {
        shownSeconds_ = -1;
    }

    const bool banner = sim && sim->overlay().bannerVisible();
    SetActive(bannerPanel, banner);
    if (banner && bannerLabel) bannerLabel->SetText(sim->overlay().bannerPlacement());

    if (sim) {
        RefreshNatives(*sim);
    } else {
        for (const auto& view : nativeViews_) SetActive(view, false);
    }
}

void SimulatedAdOverlayView::RefreshNatives(SimulatedPublisherSdk& sim) {
    const auto& natives = sim.overlay().nativeAds();
    Transform* parent = nativeRoot ? nativeRoot.Get() : transform();
    // Views are added but never destroyed: after three ads drop to one, two views stay inactive
    // for reuse.
    while (nativeViews_.size() < natives.size()) {
        GameObject* view = nativeTemplate.Instantiate(parent);
        if (!view) {
            Log::Warning("SimulatedAdOverlayView: no native ad template");
            // Leaves fewer views than ads; the loop below still updates the views that exist, and
            // the next Refresh tries again.
            break;
        }
        nativeViews_.emplace_back(view);
    }
    const float scale = ScaleFactor();
    for (size_t i = 0; i < nativeViews_.size(); ++i) {
        GameObject* view = nativeViews_[i].Get();
        if (!view) continue;
        if (i >= natives.size()) {
            SetActive(nativeViews_[i], false);
            continue;
        }
        const SimulatedNativeAd& ad = natives[i];
        SetActive(nativeViews_[i], true);
        if (auto* rect = view->GetComponent<RectTransform>()) {
            // Screen pixels from the bottom-left corner, as the SDK is given them.
            rect->SetAnchorMin({0.0f, 0.0f});
            // Both anchors and the pivot in the corner make the anchored position the rectangle's
            // bottom-left point and the size delta its full size.
            rect->SetAnchorMax({0.0f, 0.0f});
            rect->SetPivot({0.0f, 0.0f});
            // Canvas units are pixels divided by the scale: at scale 2, an ad at x 300 and 200
            // wide is placed at 150 and is 100 wide.
            rect->SetAnchoredPosition(glm::vec2(ad.area.x, ad.area.y) / scale);
            rect->SetSizeDelta(glm::vec2(ad.area.width, ad.area.height) / scale);
        }
        if (Text* label = view->GetComponentInChildren<Text>(true))
            label->SetText(ad.loaded ? ad.placement : ad.placement + loadingSuffix);
    }
}

void SimulatedAdOverlayView::ShowCountdown(float remainingSeconds) {
    // Rounds up, so 2.1 shows 3 and 0.2 still shows 1; 0 appears only once the time has run out.
    // Negative time counts as 0.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, remainingSeconds)));
    // The label text is rebuilt only when the whole second changes, not every frame.
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    if (!countdownLabel) return;
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", seconds);
    countdownLabel->SetText(std::string_view(digits, n > 0 ? static_cast<size_t>(n) : 0));
}

float SimulatedAdOverlayView::ScaleFactor() const {
    const Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) canvas = gameObject()->GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // RefreshNatives divides by this, so a zero or negative canvas scale falls back to 1, as does
    // having no canvas.
    return scale > 0.0f ? scale : 1.0f;
}

}  // namespace sw
