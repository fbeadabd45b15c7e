/*
 * Stands between the sources and a replaceable backend, starting with the headless one. Each
 * handle carries the epoch of the backend that made it, and calls on a handle from an earlier
 * epoch do nothing or return false or 0. Master volume and pause are also kept here, so that a new
 * backend can be given them.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/HeadlessAudioBackend.h"

namespace sw {

AudioSystem::AudioSystem() : backend_(std::make_unique<HeadlessAudioBackend>()) {
    // The lambda reads backend_ on each call, so a replaced backend is updated without a new hook.
    // Unscaled time keeps voice clocks independent of the game's time scale.
    hook_ = Engine::Current().AddHook(FramePhase::FrameStart, [this] {
        backend_->Update(Engine::Current().clock().unscaledDeltaTime);
    });
}

AudioSystem::~AudioSystem() {
    backend_->StopAll();
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(hook_);
}

void AudioSystem::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    // Ignoring null keeps backend_ always set, which the other methods rely on.
    if (!backend) return;
    backend_->StopAll();
    backend_ = std::move(backend);
    // A handle with id 3 and epoch 1 is stale once this reaches 2, even if the new backend also
    // gives out id 3.
    ++epoch_;
    backend_->SetMasterVolume(masterVolume_);
    backend_->SetMasterPaused(paused_);
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->SetMasterVolume(masterVolume_);
}

void AudioSystem::SetPaused(bool paused) {
    paused_ = paused;
    backend_->SetMasterPaused(paused);
}

VoiceHandle AudioSystem::Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    const IAudioBackend::VoiceId id = backend_->Start(std::move(clip), params);
    return id ? VoiceHandle{id, epoch_} : VoiceHandle{};
}

// Takes the handle by reference and empties it, so a second Stop on it does nothing.
void AudioSystem::Stop(VoiceHandle& voice) {
    if (IsCurrent(voice)) backend_->Stop(voice.id);
    voice = {};
}

void AudioSystem::SetPaused(VoiceHandle voice, bool paused) {
    if (IsCurrent(voice)) backend_->SetPaused(voice.id, paused);
}

void AudioSystem::SetVolume(VoiceHandle voice, float volume) {
    if (IsCurrent(voice)) backend_->SetVolume(voice.id, volume);
}

void AudioSystem::SetPitch(VoiceHandle voice, float pitch) {
    if (IsCurrent(voice)) backend_->SetPitch(voice.id, pitch);
}

void AudioSystem::SetLoop(VoiceHandle voice, bool loop) {
    if (IsCurrent(voice)) backend_->SetLoop(voice.id, loop);
}

void AudioSystem::Seek(VoiceHandle voice, double seconds) {
    if (IsCurrent(voice)) backend_->Seek(voice.id, seconds);
}

bool AudioSystem::IsActive(VoiceHandle voice) const {
    return IsCurrent(voice) && backend_->IsActive(voice.id);
}

double AudioSystem::Time(VoiceHandle voice) const {
    return IsCurrent(voice) ? backend_->Time(voice.id) : 0.0;
}

}  // namespace sw
