#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/IAudioBackend.h"
#include "engine/sdl/VoiceMixer.h"

namespace sw {

// Sound in the browser through Emscripten's OpenAL (Web Audio): our VoiceMixer fills a
// short queue of buffers on the frame thread at every engine update, so the game's voice
// clocks behave exactly as headless and on the desktop. Browsers keep audio suspended until
// the player touches, clicks or presses a key; the first such gesture starts it.
class WebAudioBackend : public IAudioBackend {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChunkFrames = 1024;  // ~23 ms per buffer
    static constexpr int kBuffers = 4;         // queued ahead: covers a late frame or two

    // Null, with the reason, when the browser offers no audio.
    static std::unique_ptr<WebAudioBackend> Open(std::string& error);
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override {
        return mixer_.Start(std::move(clip), params);
    }
    void Stop(VoiceId voice) override { mixer_.Stop(voice); }
    void StopAll() override { mixer_.StopAll(); }
    void SetPaused(VoiceId voice, bool paused) override { mixer_.SetPaused(voice, paused); }
    void SetVolume(VoiceId voice, float volume) override { mixer_.SetVolume(voice, volume); }
    void SetPitch(VoiceId voice, float pitch) override { mixer_.SetPitch(voice, pitch); }
    void SetLoop(VoiceId voice, bool loop) override { mixer_.SetLoop(voice, loop); }
    void Seek(VoiceId voice, double seconds) override { mixer_.Seek(voice, seconds); }
    bool IsActive(VoiceId voice) const override { return mixer_.IsActive(voice); }
    double Time(VoiceId voice) const override { return mixer_.Time(voice); }
    void SetMasterVolume(float volume) override { mixer_.SetMasterVolume(volume); }
    void SetMasterPaused(bool paused) override { mixer_.SetMasterPaused(paused); }
    void Update(float realDelta) override;

private:
    WebAudioBackend() : mixer_(kSampleRate) {}
    // Refills every buffer the browser has played and keeps the source playing.
    void Pump();

    VoiceMixer mixer_;
    void* device_ = nullptr;
    void* context_ = nullptr;
    unsigned source_ = 0;
    std::array<unsigned, kBuffers> buffers_{};
    std::vector<unsigned> free_;
    std::vector<float> mix_;
    std::vector<int16_t> pcm_;
};

}  // namespace sw
