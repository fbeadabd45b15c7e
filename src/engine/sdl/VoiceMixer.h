#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/IAudioBackend.h"

namespace sw {

// The voices of the device mixer and the mixing itself, without the device: the SDL
// backend calls it under its lock, tests call it directly.
//
// Each voice has two clocks. The game's clock (IsActive, Time, advanced by Update) is kept
// by a headless backend, so game logic behaves the same with or without a sound card. The
// playhead, advanced by Mix, is what is heard; the two start and seek together, and a
// voice is no longer mixed once the game clock has ended it.
class VoiceMixer : public IAudioBackend {
public:
    static constexpr int kChannels = 2;

    explicit VoiceMixer(int outputRate);

    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override { clock_.Stop(voice); }
    void StopAll() override { clock_.StopAll(); }
    void SetPaused(VoiceId voice, bool paused) override { clock_.SetPaused(voice, paused); }
    void SetVolume(VoiceId voice, float volume) override { clock_.SetVolume(voice, volume); }
    void SetPitch(VoiceId voice, float pitch) override { clock_.SetPitch(voice, pitch); }
    void SetLoop(VoiceId voice, bool loop) override { clock_.SetLoop(voice, loop); }
    void Seek(VoiceId voice, double seconds) override;
    bool IsActive(VoiceId voice) const override { return clock_.IsActive(voice); }
    double Time(VoiceId voice) const override { return clock_.Time(voice); }
    void SetMasterVolume(float volume) override { clock_.SetMasterVolume(volume); }
    void SetMasterPaused(bool paused) override { clock_.SetMasterPaused(paused); }
    void Update(float realDelta) override { clock_.Update(realDelta); }

    // Writes `frames` interleaved stereo frames (mono clips on both sides), clipped to
    // [-1, 1]; silence while paused. Allocates nothing.
    void Mix(float* out, int frames);

    int outputRate() const { return outputRate_; }
    int activeVoiceCount() const { return clock_.activeVoiceCount(); }

private:
    struct Playhead {
        VoiceId voice;
        double sample;  // position in the clip's samples
        bool drained;   // played to its end; the game clock has yet to end it
    };
    Playhead* FindPlayhead(VoiceId voice);
    void MixVoice(const HeadlessAudioBackend::Voice& v, Playhead& p, float* out, int frames) const;

    int outputRate_;
    HeadlessAudioBackend clock_;
    std::vector<Playhead> playheads_;
};

}  // namespace sw
