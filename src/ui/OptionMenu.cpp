/*
 * Runs the settings panel: Start puts it in the hidden state, connects the controls and applies
 * the stored switches, and OnDestroy disconnects everything. Opening and closing change the canvas
 * group first, then the observable that other components follow, then the SDK's own displays.
 * Switch changes are written to Data as well as acted on, so the next Start finds them there.
 */
#include "ui/OptionMenu.h"

#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "data/Data.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "publisher/SdkController.h"

SW_REGISTER_COMPONENT(OptionMenu)

namespace {

void ShowMoreButton(bool isshow) {
    if (ISdkUseUI* ui = SdkController::UseUI()) ui->ShowMoreBtn(isshow);
}

template <typename F>
sw::EventToken Hook(sw::Button* button, F&& fn) {
    // A missing button yields token 0, which RemoveListener takes as nothing to remove.
    return button ? button->onClick.Add(std::forward<F>(fn)) : 0;
}

// Args is deduced from the event, so one template serves the buttons' plain clicks and the
// toggles' bool changes. The token is cleared even when the control is gone, which makes a second
// call harmless.
template <typename Control, typename... Args>
void RemoveListener(Control* control, sw::EventToken& token, sw::Event<Args...> Control::*event) {
    if (control && token != 0) (control->*event).Remove(token);
    token = 0;
}

}  // namespace

void OptionMenu::SetPanelVisible(bool visible) {
    if (sw::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(visible ? 1.0f : 0.0f);
        // Alpha alone would leave an invisible panel still catching touches.
        group->SetBlocksRaycasts(visible);
    }
}

void OptionMenu::ShowMenu() {
    SetPanelVisible(true);
    // Subscribers, such as the clock pause in OpenMenuChecker, react here, before the SDK calls
    // below.
    isShow.SetValue(true);
    SdkController::creatYsAD(true);
    ShowMoreButton(true);
    // Hides the small video panel and has the bridge remember whether it was up.
    SdkController::OpenYsAdWhenRead(false, SdkController::isOpenAdWhenRead);
}

void OptionMenu::HideMenu() {
    SetPanelVisible(false);
    isShow.SetValue(false);
    SdkController::creatYsAD(false);
    ShowMoreButton(false);
    if (SdkController::isOpenHt) SdkController::OpenYsAdWhenRead(true, false);
    ShowMoreButton(false);
}

void OptionMenu::OnSoundChange(bool isOn) {
    Data::SetIsSoundOn(isOn);
    if (MusicManager* music = MusicManager::instance_sound.Get()) music->SetIsMusicOn(isOn);
    // Effects follow at once as well; the game controller's toggle handler sets the same.
    if (SoundManager* sound = sw::Scenes().FindObjectOfType<SoundManager>()) sound->SetEnable(isOn);
    // Sent last, so subscribers find the stored value and both audio managers already updated.
    isSoundOn.OnNext(isOn);
}

void OptionMenu::OnVibrationChange(bool isOn) {
    // Switching on buzzes once so the player feels what was switched.
    if (!Data::IsVibrationOn() && isOn) sw::Platform::Device().Vibrate();
    // Stored after the test above, which needs the previous value. At start the toggle carries the
    // stored value, so true meets true and nothing buzzes.
    Data::SetIsVibrationOn(isOn);
}

void OptionMenu::OpenAppPrivacy() {
    SdkController::PrivacyPolicy();
}

void OptionMenu::OpenAppTerms() {
    SdkController::UserAgreementBy();
}

void OptionMenu::Start() {
    HideMenu();
    m_openToken = Hook(buttonOpen.Get(), [this] { ShowMenu(); });
    m_closeToken = Hook(buttonClose.Get(), [this] { HideMenu(); });
    if (sw::Toggle* toggle = toggleSound.Get()) {
        // The stored value is set before the listener is added, so restoring it does not reach the
        // handler that way; the explicit call below then applies it once.
        toggle->SetIsOn(Data::IsSoundOn());
        m_soundToken = toggle->onValueChanged.Add([this](bool on) { OnSoundChange(on); });
        OnSoundChange(toggle->isOn());
    }
    if (sw::Toggle* toggle = toggleVibration.Get()) {
        toggle->SetIsOn(Data::IsVibrationOn());
        m_vibrationToken = toggle->onValueChanged.Add([this](bool on) { OnVibrationChange(on); });
        OnVibrationChange(toggle->isOn());
    }
    m_privacyToken = Hook(buttonPrivacy.Get(), [this] { OpenAppPrivacy(); });
    m_termsToken = Hook(buttonTerms.Get(), [this] { OpenAppTerms(); });
}

void OptionMenu::OnDestroy() {
    Unhook();
}

// The listeners capture this, so they must be off the controls before the menu is gone.
void OptionMenu::Unhook() {
    RemoveListener(buttonOpen.Get(), m_openToken, &sw::Button::onClick);
    RemoveListener(buttonClose.Get(), m_closeToken, &sw::Button::onClick);
    RemoveListener(buttonPrivacy.Get(), m_privacyToken, &sw::Button::onClick);
    RemoveListener(buttonTerms.Get(), m_termsToken, &sw::Button::onClick);
    RemoveListener(toggleSound.Get(), m_soundToken, &sw::Toggle::onValueChanged);
    RemoveListener(toggleVibration.Get(), m_vibrationToken, &sw::Toggle::onValueChanged);
}
