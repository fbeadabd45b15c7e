#pragma once

#include <memory>

#include "engine/audio/IAudioBackend.h"
#include "engine/core/Engine.h"

namespace sw {

// A voice started through the audio system; stale once the backend is replaced.
struct VoiceHandle {
    IAudioBackend::VoiceId id = 0;
    uint32_t epoch = 0;
    explicit operator bool() const { return id != 0; }
};

// The engine's sound output: the backend (headless unless the app installs the device
// mixer), the listener's master volume and pause, and the per-frame clock of the voices.
class AudioSystem : public EngineService {
public:
    AudioSystem();
    ~AudioSystem() override;

    static AudioSystem& Current() { return Engine::Current().Service<AudioSystem>(); }

    // Replaces the backend; voices of the old one end.
    void SetBackend(std::unique_ptr<IAudioBackend> backend);
    IAudioBackend& backend() { return *backend_; }

    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    bool paused() const { return paused_; }
    void SetPaused(bool paused);

    VoiceHandle Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params);
    void Stop(VoiceHandle& voice);
    void SetPaused(VoiceHandle voice, bool paused);
    void SetVolume(VoiceHandle voice, float volume);
    void SetPitch(VoiceHandle voice, float pitch);
    void SetLoop(VoiceHandle voice, bool loop);
    void Seek(VoiceHandle voice, double seconds);
    bool IsActive(VoiceHandle voice) const;
    double Time(VoiceHandle voice) const;

private:
    bool IsCurrent(VoiceHandle v) const { return v.id != 0 && v.epoch == epoch_; }

    std::unique_ptr<IAudioBackend> backend_;
    uint32_t epoch_ = 1;
    float masterVolume_ = 1.0f;
    bool paused_ = false;
    Engine::HookToken hook_ = 0;
};

}  // namespace sw
