#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/IAudioBackend.h"
#include "engine/sdl/VoiceMixer.h"

namespace sw {

// Sound through SDL2_mixer: the device is opened once and our mixer (VoiceMixer) fills it
// from the mixer's music hook on the audio thread. Every call takes the lock the device
// callback holds while it mixes.
class SdlAudioBackend : public IAudioBackend {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChunkFrames = 1024;  // ~23 ms: latency against underruns

    // Opens the device with `driver` (null: SDL_AUDIODRIVER or SDL's own choice). When that
    // fails (no sound card: ALSA cannot open a device) it logs a warning and opens SDL's
    // dummy driver, which consumes sound at the real rate and plays nothing. Null, with the
    // reason, when even that fails.
    static std::unique_ptr<SdlAudioBackend> Open(const char* driver, std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // The SDL audio driver in use ("alsa", "pulseaudio", "dummy", ...).
    const std::string& driver() const { return driver_; }
    // Frames the device has pulled so far.
    uint64_t mixedFrames() const;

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
    void SetMasterVolume(float volume) override;
    void SetMasterPaused(bool paused) override;
    void Update(float realDelta) override;

private:
    explicit SdlAudioBackend(int rate) : mixer_(rate) {}
    static void Fill(void* self, unsigned char* stream, int bytes);

    mutable std::mutex mutex_;
    VoiceMixer mixer_;
    std::string driver_;
    uint64_t mixedFrames_ = 0;
};

}  // namespace sw
