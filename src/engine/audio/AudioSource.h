#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace sw {

// Plays clips on its object: one main voice (Play, with loop, pause and a clock) and any
// number of overlapping one-shots. Content files:
// {"type": "AudioSource", "clip": "Bgm", "loop": true, "volume": 0.6, "playOnAwake": true}.
class AudioSource : public Component {
    SW_COMPONENT(AudioSource)
public:
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // A different clip stops the main voice (one-shots play on).
    void SetClip(std::shared_ptr<const AudioClip> clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // [0, 1].
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // Playback speed, [0, 3].
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    // Plays the clip whenever the source becomes active and enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

    // Restarts the clip from its start.
    void Play();
    // Plays a clip once over whatever plays, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot.
    void Stop();

    // True while the clip or a one-shot sounds (not while paused).
    bool isPlaying() const;
    // Seconds into the clip (kept while paused; 0 when stopped).
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<AudioSource>& f) {
        f.Field("clip", &AudioSource::clip_)
            .Field("loop", &AudioSource::loop_)
            .Field("volume", &AudioSource::volume_)
            .Field("mute", &AudioSource::mute_)
            .Field("pitch", &AudioSource::pitch_)
            .Field("playOnAwake", &AudioSource::playOnAwake_);
    }

private:
    float EffectiveVolume(float scale) const;
    void PruneOneShots();
    void ApplyVolume();

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool mute_ = false;
    float pitch_ = 1.0f;
    bool playOnAwake_ = true;

    bool paused_ = false;
    VoiceHandle main_;
    struct OneShot {
        VoiceHandle voice;
        float scale;
    };
    std::vector<OneShot> oneShots_;
};

}  // namespace sw
