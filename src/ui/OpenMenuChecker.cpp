/*
 * Stops and restarts the game clock on signals from two sources: the option menu's observable,
 * subscribed in Awake, and the debug panel's listener, added by the coroutine that Start launches.
 * Each handler looks at the other source before it touches the clock. The same coroutine copies
 * the banner setting that the panel handler uses on closing.
 */
#include "ui/OpenMenuChecker.h"

#include "data/StaticValues.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "services/ThirdPartyManager.h"
#include "ui/OptionMenu.h"

SW_REGISTER_COMPONENT(OpenMenuChecker)

void OpenMenuChecker::Awake() {
    // The current value is skipped, since a menu that starts hidden would otherwise run Resume
    // with nothing paused.
    if (OptionMenu* menu = optionMenu.Get())
        menu->IsShowObservable()
            .SubscribeSkipCurrent([this](bool isShow) { OptionMenuVisibilityChanged(isShow); })
            .AddTo(this);
}

void OpenMenuChecker::Start() {
    StartCoroutine(WaitForBannerState());
}

void OpenMenuChecker::OnDestroy() {
    if (m_debugListener != 0) sw::Platform::DebugPanel().RemoveVisibilityListener(m_debugListener);
    m_debugListener = 0;
}

sw::Coroutine OpenMenuChecker::WaitForBannerState() {
    // Registered ahead of the offline exit and the wait below, so the panel pauses the clock
    // without a network too.
    m_debugListener = sw::Platform::DebugPanel().AddVisibilityListener(
        [this](bool open) { DebugPanelVisibilityChanged(open); });
    if (sw::Platform::Device().InternetReachability() == sw::NetworkReachability::NotReachable)
        co_return;
    while (true) {
        ThirdPartyManager* services = StaticValues::ThirdPartyManager();
        if (services && services->IsFetchFirebase()) break;
        co_await sw::WaitForNextFrame();
    }
    // The loop ends on a non-null manager with no co_await in between, so the pointer is not
    // checked again.
    IsShowBanner = StaticValues::ThirdPartyManager()->IsShowBanner();
}

bool OpenMenuChecker::IsMenuShown() const {
    const OptionMenu* menu = optionMenu.Get();
    return menu && menu->IsShow();
}

// Both the menu and the panel pause the clock; the speed is saved by whichever pauses first
// and given back once neither is shown, so overlapping pauses never save a zero.
void OpenMenuChecker::Pause() {
    beforeTimeScale = sw::Time::timeScale();
    sw::Time::SetTimeScale(0.0f);
}

void OpenMenuChecker::Resume() {
    sw::Time::SetTimeScale(beforeTimeScale);
}

void OpenMenuChecker::OptionMenuVisibilityChanged(bool isShow) {
    // The panel already holds the clock. With speed 1, opening the panel saves 1, opening the menu
    // is ignored here, closing the panel leaves the clock stopped, and closing the menu restores
    // 1.
    if (m_debugPanelShown) return;
    if (isShow)
        Pause();
    else
        Resume();
}

void OpenMenuChecker::DebugPanelVisibilityChanged(bool isShow) {
    // A repeated notification must not pause again, as that would save 0 as the speed.
    const bool changed = isShow != m_debugPanelShown;
    m_debugPanelShown = isShow;
    ThirdPartyManager* services = StaticValues::ThirdPartyManager();
    if (isShow) {
        if (changed && !IsMenuShown()) Pause();
        if (services && services->IsShowBanner()) services->SetIsShowBanner(false);
        return;
    }
    if (changed && !IsMenuShown()) Resume();
    if (services && IsShowBanner) services->SetIsShowBanner(true);
}
