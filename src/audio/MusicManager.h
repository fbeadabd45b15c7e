#pragma once

#include <functional>
#include <vector>

#include "audio/Enums_sound.h"
#include "audio/SoundInfo.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/coroutine/Coroutine.h"

// Plays the clips of its sound records: music on one looping source, effects on a pool of
// sources that grows on demand. Its switches and volume live in the AppData record (in
// memory; the setters do not save it).
class MusicManager : public sw::Component {
    SW_COMPONENT(MusicManager)
public:
    // The last one created.
    static inline sw::Ref<MusicManager> instance_sound;

    std::vector<SoundInfo> soundInfos;
    sw::Ref<sw::GameObject> musicRoot;
    sw::Ref<sw::AudioSource> musicAudio;
    sw::Ref<sw::GameObject> effectRoot;
    // The effect pool, in creation order; it only grows.
    std::vector<sw::Ref<sw::AudioSource>> effectAudios;

    float volume() const;
    // Applies to the music source and every pooled source; a value that is not a number is
    // ignored.
    void SetVolume(float value);
    bool isMusicOn() const;
    // On restarts the music source's clip from its start; off stops it.
    void SetIsMusicOn(bool value);
    bool isEffectOn() const;
    void SetIsEffectOn(bool value);
    bool isShakeOn() const;
    void SetIsShakeOn(bool value);

    // Plays the clip of the first record with the id: an effect on a free pooled source of
    // the same clip (or a new one), music on the music source unless it already holds that
    // clip. When something was asked to play, `callback` runs once the clip's length has
    // passed in game time.
    void Play(Enums_sound::SoundId id, bool isLoop, std::function<void()> callback = {});
    // Pauses every pooled source playing the record's clip.
    void PauseSound(Enums_sound::SoundId _id);
    // Logs, waits `time` seconds of game time, then calls back.
    sw::Coroutine AudioCallback(float time, std::function<void()> callback);

    void Awake() override;

    static void Reflect(sw::Fields<MusicManager>& f) {
        f.Field("soundInfos", &MusicManager::soundInfos);
    }

private:
    const SoundInfo* FindInfo(Enums_sound::SoundId id) const;
    sw::AudioSource* TakeEffectSource(const sw::AudioClip& clip);
};
