#include "ui/ToggleSound.h"

#include "data/Data.h"
#include "engine/audio/AudioSource.h"
#include "ui/OptionMenu.h"

SW_REGISTER_COMPONENT(ToggleSound)

void ToggleSound::Awake() {
    audioSource.Reset(GetComponent<sw::AudioSource>());
}

void ToggleSound::Start() {
    Apply(Data::IsSoundOn());
    StartCoroutine(FollowSwitch());
}

sw::Coroutine ToggleSound::FollowSwitch() {
    // A frame later, so the menu's first report of the stored switch has gone by.
    co_await sw::WaitForNextFrame();
    if (OptionMenu* menu = optionMenu.Get())
        menu->IsSoundOnObservable().Subscribe([this](bool isOn) { Apply(isOn); }).AddTo(this);
}

void ToggleSound::Apply(bool isOn) {
    if (sw::AudioSource* source = audioSource.Get()) source->SetMute(!isOn);
}
