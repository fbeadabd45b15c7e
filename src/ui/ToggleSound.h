#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/coroutine/Coroutine.h"
#include "ui/OptionMenu.h"

// Mutes the audio source on its object while the sound switch is off.
class ToggleSound : public sw::Component {
    SW_COMPONENT(ToggleSound)
public:
    sw::Ref<sw::AudioSource> audioSource;
    sw::Ref<OptionMenu> optionMenu;

    void Awake() override;
    void Start() override;

    static void Reflect(sw::Fields<ToggleSound>& f) {
        f.Field("optionMenu", &ToggleSound::optionMenu);
    }

private:
    sw::Coroutine FollowSwitch();
    void Apply(bool isOn);
};
