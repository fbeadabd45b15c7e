#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace sw {

// How a voice starts. Volume already includes the source's mute; the backend applies the
// master volume on top.
struct VoiceParams {
    float volume = 1.0f;
    float pitch = 1.0f;  // playback speed factor
    bool loop = false;
    double startTime = 0.0;  // seconds into the clip
};

// What plays sound: the headless backend (tests, headless runs) or the device mixer
// (engine/sdl). A voice is one playing clip; ids are never reused by one backend.
class IAudioBackend {
public:
    using VoiceId = uint64_t;  // 0: no voice

    virtual ~IAudioBackend() = default;

    // 0 when the voice cannot start (no clip).
    virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void Seek(VoiceId voice, double seconds) = 0;

    // Started and neither stopped nor (when not looping) run to its end; paused voices
    // count as active.
    virtual bool IsActive(VoiceId voice) const = 0;
    // Seconds into the clip; 0 for voices that are not active.
    virtual double Time(VoiceId voice) const = 0;

    virtual void SetMasterVolume(float volume) = 0;
    virtual void SetMasterPaused(bool paused) = 0;

    // Once per frame with the real (unscaled) frame time: sound keeps playing while the
    // game is paused by time scale, as players expect.
    virtual void Update(float realDelta) = 0;
};

}  // namespace sw
