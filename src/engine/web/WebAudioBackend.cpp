/*
 * Plays the sound of mixer_ through one OpenAL source that is fed from a small set of buffers.
 * Open sets up the device, context, source and buffers; after that each Update advances the mixer,
 * and Pump takes back played buffers, mixes a chunk into each free one, converts it to 16-bit
 * samples and queues it. A buffer is either in free_ or queued on the source. The AL calls act on
 * the current context, so it stays current from Open until the destructor.
 */
#include "engine/web/WebAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

// clang-format off
// Browsers start audio only from a gesture; a touch's activation comes with its end, so
// the context is resumed from the first touchend, pointerup, click or key press.
EM_JS(void, sw_web_resume_audio_on_gesture, (), {
    const resume = function() {
        // Without a current context there is nothing to resume yet; the listeners stay registered,
        // so a later gesture tries again.
        if (typeof AL === "undefined" || !AL.currentCtx) return;
        const ctx = AL.currentCtx.audioCtx;
        if (ctx && ctx.state !== "running") ctx.resume();
    };
    ["touchend", "pointerup", "click", "keydown"].forEach(function(type) {
        // The listeners are not removed after the first success, so a context that is suspended
        // again resumes at the next gesture.
        window.addEventListener(type, resume, {capture: true, passive: true});
    });
});
// clang-format on

namespace sw {

std::unique_ptr<WebAudioBackend> WebAudioBackend::Open(std::string& error) {
    std::unique_ptr<WebAudioBackend> backend(new WebAudioBackend());
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "Audio: the browser offers no audio output";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "Audio: cannot create an audio context";
        return nullptr;
    }
    backend->device_ = device;
    backend->context_ = context;
    alGenSources(1, &backend->source_);
    alGenBuffers(kBuffers, backend->buffers_.data());
    // All buffers start out free, so the first Pump queues all four: 4 × 1024 frames at 44100 Hz,
    // about 93 ms of sound.
    backend->free_.assign(backend->buffers_.begin(), backend->buffers_.end());
    backend->mix_.resize(static_cast<size_t>(kChunkFrames * VoiceMixer::kChannels));
    backend->pcm_.resize(backend->mix_.size());
    sw_web_resume_audio_on_gesture();
    return backend;
}

WebAudioBackend::~WebAudioBackend() {
    // The source goes before its buffers, because OpenAL refuses to delete a buffer that is still
    // attached to a source; the context goes before its device.
    alSourceStop(source_);
    alDeleteSources(1, &source_);
    alDeleteBuffers(kBuffers, buffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void WebAudioBackend::Update(float realDelta) {
    mixer_.Update(realDelta);
    Pump();
}

void WebAudioBackend::Pump() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        free_.push_back(buffer);
    }
    if (free_.empty()) return;
    while (!free_.empty()) {
        const ALuint buffer = free_.back();
        free_.pop_back();
        mixer_.Mix(mix_.data(), kChunkFrames);
        // Clamping first makes a loud mix clip instead of wrapping in the cast: 1.5 becomes 1.0
        // and then 32767.
        for (size_t i = 0; i < mix_.size(); ++i)
            pcm_[i] =
                static_cast<int16_t>(std::lround(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
        alBufferData(buffer, AL_FORMAT_STEREO16, pcm_.data(),
                     static_cast<ALsizei>(pcm_.size() * sizeof(int16_t)), kSampleRate);
        alSourceQueueBuffers(source_, 1, &buffer);
    }
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // Also after an underrun (a hidden tab stops the frames): playing again restarts it.
    if (state != AL_PLAYING) alSourcePlay(source_);
}

}  // namespace sw
