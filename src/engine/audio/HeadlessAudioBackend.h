#pragma once

#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace sw {

// Plays nothing but keeps every voice's clock: time advances with the frame (times pitch),
// a voice that is not looping ends after its clip's length, a looping one wraps. The
// default backend, and what tests inspect.
class HeadlessAudioBackend : public IAudioBackend {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double time = 0.0;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        bool active = false;
        uint32_t generation = 0;
    };

    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Seek(VoiceId voice, double seconds) override;
    bool IsActive(VoiceId voice) const override;
    double Time(VoiceId voice) const override;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    void SetMasterPaused(bool paused) override { masterPaused_ = paused; }
    void Update(float realDelta) override;

    // For tests: the voice, or null once it ended; every slot (check `active`).
    const Voice* Find(VoiceId voice) const;
    const std::vector<Voice>& voices() const { return voices_; }
    int activeVoiceCount() const;
    float masterVolume() const { return masterVolume_; }
    bool masterPaused() const { return masterPaused_; }
    // Voices started so far (one-shots included).
    uint64_t startedCount() const { return started_; }

private:
    Voice* Get(VoiceId voice);

    std::vector<Voice> voices_;
    std::vector<uint32_t> free_;
    float masterVolume_ = 1.0f;
    bool masterPaused_ = false;
    uint64_t started_ = 0;
};

}  // namespace sw
