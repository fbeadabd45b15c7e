#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"

// The home screen's settings panel: sound and vibration switches and the privacy and terms
// pages. Shows itself by fading its canvas group, so its object stays active and its
// observable values keep their subscribers while hidden.
class OptionMenu : public sw::Component {
    SW_COMPONENT(OptionMenu)
public:
    sw::Ref<sw::CanvasGroup> canvasGroup;
    sw::Ref<sw::Button> buttonOpen;
    sw::Ref<sw::Button> buttonClose;
    sw::Ref<sw::Button> buttonPrivacy;
    sw::Ref<sw::Button> buttonTerms;
    sw::Ref<sw::Toggle> toggleSound;
    sw::Ref<sw::Toggle> toggleVibration;

    bool IsShow() const { return isShow.Value(); }
    sw::ReactiveProperty<bool>& IsShowObservable() { return isShow; }
    // Every change of the sound switch (and its stored value once at start).
    sw::Subject<bool>& IsSoundOnObservable() { return isSoundOn; }

    void ShowMenu();
    void HideMenu();
    void OnSoundChange(bool isOn);
    void OnVibrationChange(bool isOn);
    void OpenAppPrivacy();
    void OpenAppTerms();

    void Start() override;
    void OnDestroy() override;

    static void Reflect(sw::Fields<OptionMenu>& f) {
        f.Field("canvasGroup", &OptionMenu::canvasGroup)
            .Field("buttonOpen", &OptionMenu::buttonOpen)
            .Field("buttonClose", &OptionMenu::buttonClose)
            .Field("buttonPrivacy", &OptionMenu::buttonPrivacy)
            .Field("buttonTerms", &OptionMenu::buttonTerms)
            .Field("toggleSound", &OptionMenu::toggleSound)
            .Field("toggleVibration", &OptionMenu::toggleVibration);
    }

private:
    void SetPanelVisible(bool visible);
    void Unhook();

    sw::ReactiveProperty<bool> isShow{false};
    sw::Subject<bool> isSoundOn;

    // Listener tokens on the controls, removed when the menu goes.
    sw::EventToken m_openToken = 0;
    sw::EventToken m_closeToken = 0;
    sw::EventToken m_privacyToken = 0;
    sw::EventToken m_termsToken = 0;
    sw::EventToken m_soundToken = 0;
    sw::EventToken m_vibrationToken = 0;
};
