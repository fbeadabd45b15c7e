/*
 * Holds the simulated ads currently on screen and tells listeners when that set changes. The
 * mutators finish their change before calling Changed, which bumps the revision and then runs the
 * listeners, so a listener sees the new state. The countdown bypasses this path and has to be
 * polled.
 */
#include "engine/publisher/SimulatedAdOverlay.h"

#include <algorithm>

namespace sw {

SimulatedAdOverlay::ListenerToken SimulatedAdOverlay::AddListener(std::function<void()> listener) {
    const ListenerToken token = nextListener_++;
    listeners_.push_back({token, std::move(listener)});
    return token;
}

void SimulatedAdOverlay::RemoveListener(ListenerToken token) {
    // Only emptied here, because erasing during a notification would shift the entries Changed is
    // indexing; the erase waits until no notification is running.
    for (Listener& l : listeners_)
        if (l.token == token) l.fn = nullptr;
    if (notifying_ == 0) std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
}

void SimulatedAdOverlay::Changed() {
    ++revision_;
    // A counter, not a flag: a listener may cause another change, and only the outermost call may
    // erase.
    ++notifying_;
    // Listeners added during the loop lie past this count and first hear the next change.
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!listeners_[i].fn) continue;
        // The copy keeps the callable alive if it removes itself or if an added listener
        // reallocates the vector.
        auto fn = listeners_[i].fn;
        fn();
    }
    if (--notifying_ == 0) std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
}

void SimulatedAdOverlay::ShowFullScreen(SimulatedFullScreenAd ad) {
    fullScreen_ = std::move(ad);
    Changed();
}

void SimulatedAdOverlay::SetRemaining(float seconds) {
    if (fullScreen_) fullScreen_->remainingSeconds = seconds;
}

void SimulatedAdOverlay::HideFullScreen() {
    if (!fullScreen_) return;
    fullScreen_.reset();
    Changed();
}

void SimulatedAdOverlay::SetBanner(bool visible, std::string_view placement) {
    if (bannerVisible_ == visible && bannerPlacement_ == placement) return;
    bannerVisible_ = visible;
    bannerPlacement_ = visible ? std::string(placement) : std::string();
    Changed();
}

void SimulatedAdOverlay::ShowNative(std::string_view placement, const ScreenRect& area,
                                    bool loaded) {
    // One ad per placement: opening it again moves it.
    std::erase_if(natives_, [&](const SimulatedNativeAd& n) { return n.placement == placement; });
    natives_.push_back({std::string(placement), area, loaded});
    Changed();
}

void SimulatedAdOverlay::MarkNativeLoaded(size_t index) {
    if (index >= natives_.size() || natives_[index].loaded) return;
    natives_[index].loaded = true;
    Changed();
}

bool SimulatedAdOverlay::RemoveNatives(std::string_view placement) {
    const size_t removed = std::erase_if(
        natives_, [&](const SimulatedNativeAd& n) { return n.placement == placement; });
    if (removed) Changed();
    return removed != 0;
}

}  // namespace sw
