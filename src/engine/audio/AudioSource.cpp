/*
 * Turns a component's settings into voices of the audio system, with one handle for the main clip
 * and a list for the one-shots. Play and PlayOneShot start voices from the current settings, and
 * the setters pass later changes on to the voices still held. Enabling the component may start its
 * clip; disabling it stops everything.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace sw {

SW_REGISTER_COMPONENT(AudioSource)

namespace {
constexpr float kMaxPitch = 3.0f;

// The audio system if anything was ever played; controls need nothing more.
AudioSystem* System() {
    return Engine::HasCurrent() ? Engine::Current().FindService<AudioSystem>() : nullptr;
}
}  // namespace

AudioSource::~AudioSource() {
    if (AudioSystem* a = System()) {
        a->Stop(main_);
        for (OneShot& s : oneShots_) a->Stop(s.voice);
    }
}

// Clamps again because Reflect exposes volume_ directly, so a content value need not have passed
// through SetVolume. The scale has no upper limit: volume 0.5 with scale 0.8 gives 0.4, with scale
// 3 it gives 1.5.
float AudioSource::EffectiveVolume(float scale) const {
    return mute_ ? 0.0f : std::clamp(volume_, 0.0f, 1.0f) * scale;
}

// Drops one-shots that have ended or belong to a replaced backend. Only PlayOneShot calls this, so
// finished entries stay listed until the next one-shot or Stop.
void AudioSource::PruneOneShots() {
    AudioSystem* a = System();
    std::erase_if(oneShots_, [a](const OneShot& s) { return !a || !a->IsActive(s.voice); });
}

void AudioSource::ApplyVolume() {
    AudioSystem* a = System();
    if (!a) return;
    a->SetVolume(main_, EffectiveVolume(1.0f));
    for (const OneShot& s : oneShots_) a->SetVolume(s.voice, EffectiveVolume(s.scale));
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Compares pointers, so setting the same clip object leaves it playing. A different clip does
    // not start by itself; Play must follow.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    if (AudioSystem* a = System()) a->Stop(main_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioSystem* a = System()) a->SetLoop(main_, loop);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(pitch, 0.0f, kMaxPitch);
    AudioSystem* a = System();
    if (!a) return;
    a->SetPitch(main_, pitch_);
    for (const OneShot& s : oneShots_) a->SetPitch(s.voice, pitch_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    AudioSystem& a = AudioSystem::Current();
    // Stopping first also empties the handle, so a source without a clip ends up with no main
    // voice.
    a.Stop(main_);
    paused_ = false;
    if (!clip_) return;
    VoiceParams p;
    p.volume = EffectiveVolume(1.0f);
    p.pitch = std::clamp(pitch_, 0.0f, kMaxPitch);
    p.loop = loop_;
    main_ = a.Start(clip_, p);
    // One-shots paused with the source go on with it.
    for (const OneShot& s : oneShots_) a.SetPaused(s.voice, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("PlayOneShot was called with a null audio clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    PruneOneShots();
    const float scale = std::max(0.0f, volumeScale);
    VoiceParams p;
    p.volume = EffectiveVolume(scale);
    p.pitch = std::clamp(pitch_, 0.0f, kMaxPitch);
    AudioSystem& a = AudioSystem::Current();
    const VoiceHandle v = a.Start(std::move(clip), p);
    // An empty handle means no voice was started, so there is nothing to track.
    if (!v) return;
    // A one-shot started on a paused source waits until the source is unpaused.
    if (paused_) a.SetPaused(v, true);
    oneShots_.push_back({v, scale});
}

void AudioSource::Pause() {
    AudioSystem* a = System();
    // Without an audio system the flag stays unset, so a pause made this early does not hold back
    // later one-shots.
    if (!a) return;
    paused_ = true;
    a->SetPaused(main_, true);
    for (const OneShot& s : oneShots_) a->SetPaused(s.voice, true);
}

void AudioSource::UnPause() {
    AudioSystem* a = System();
    if (!a) return;
    paused_ = false;
    a->SetPaused(main_, false);
    for (const OneShot& s : oneShots_) a->SetPaused(s.voice, false);
}

void AudioSource::Stop() {
    // Reset before the early return, so the flag is cleared even when there is no audio system.
    paused_ = false;
    AudioSystem* a = System();
    if (!a) return;
    a->Stop(main_);
    for (OneShot& s : oneShots_) a->Stop(s.voice);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    const AudioSystem* a = System();
    if (paused_ || !a) return false;
    // The main voice is checked first; otherwise one active one-shot is enough.
    if (a->IsActive(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [a](const OneShot& s) { return a->IsActive(s.voice); });
}

float AudioSource::time() const {
    const AudioSystem* a = System();
    return a ? static_cast<float>(a->Time(main_)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    // Negative times go to the start of the clip.
    if (AudioSystem* a = System()) a->Seek(main_, std::max(0.0, static_cast<double>(seconds)));
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace sw
