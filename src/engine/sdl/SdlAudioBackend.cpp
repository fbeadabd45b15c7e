/*
 * Opens a sound device, falling back to SDL's dummy driver, and lets the audio thread pull samples
 * from a mixer that game code controls. Control calls and the device callback meet at one mutex,
 * which guards both the mixer and the frame counter. The object must stay at one address while
 * hooked, because the callback holds a raw pointer to it. Teardown runs in the reverse order of
 * opening: hook, device, subsystem.
 */
#include "engine/sdl/SdlAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/core/Log.h"

namespace sw {

namespace {

// The audio subsystem on one driver; false with SDL's reason.
bool OpenDevice(const char* driver, std::string& why) {
    // The hint outranks SDL_AUDIODRIVER only with override priority.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // The driver is only read during initialisation, so the override is lifted at once, whether
    // that worked or not; left in place it would steer later audio starts too.
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!initialised) {
        why = SDL_GetError();
        return false;
    }
    // No format changes allowed: SDL converts to the device, our mixer sees float stereo.
    if (Mix_OpenAudioDevice(SdlAudioBackend::kSampleRate, AUDIO_F32SYS, VoiceMixer::kChannels,
                            SdlAudioBackend::kChunkFrames, nullptr, 0) != 0) {
        // The reason is copied before the subsystem shuts down, since later SDL calls may replace
        // the error text.
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

// Each failed attempt leaves the audio subsystem released, so the dummy attempt starts afresh. If
// both fail, the error carries both reasons.
std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(const char* driver, std::string& error) {
    std::string why;
    if (!OpenDevice(driver, why)) {
        Log::Warning("Audio: no sound device (" + why + "); using the dummy driver");
        std::string dummyWhy;
        if (!OpenDevice("dummy", dummyWhy)) {
            error = "Audio: cannot open a sound device (" + why + "; dummy: " + dummyWhy + ")";
            return nullptr;
        }
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(kSampleRate));
    const char* current = SDL_GetCurrentAudioDriver();
    backend->driver_ = current ? current : "";
    // Hooked last, because Fill may run on the audio thread from this moment. Returning the
    // unique_ptr moves ownership, not the object, so the pointer stays valid.
    Mix_HookMusic(&SdlAudioBackend::Fill, backend.get());
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HookMusic(nullptr, nullptr);  // waits for a running callback
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Fill(void* self, unsigned char* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // SDL counts bytes, the mixer counts frames: with two float channels a frame is 8 bytes, so
    // 8192 bytes make 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * VoiceMixer::kChannels);
    std::lock_guard lock(backend->mutex_);
    backend->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
    backend->mixedFrames_ += static_cast<uint64_t>(frames);
}

// The lock is needed even for this read, as the audio thread advances the counter.
uint64_t SdlAudioBackend::mixedFrames() const {
    std::lock_guard lock(mutex_);
    return mixedFrames_;
}

IAudioBackend::VoiceId SdlAudioBackend::Start(std::shared_ptr<const AudioClip> clip,
                                              const VoiceParams& params) {
    // A deferred clip is made here, before the mixer's lock, not on the audio thread.
    if (clip) clip->data();
    // Held from here on only for the mixer's bookkeeping, so slow clip preparation cannot stall
    // the callback.
    std::lock_guard lock(mutex_);
    return mixer_.Start(std::move(clip), params);
}

void SdlAudioBackend::Stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    mixer_.Stop(voice);
}

void SdlAudioBackend::StopAll() {
    std::lock_guard lock(mutex_);
    mixer_.StopAll();
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
    std::lock_guard lock(mutex_);
    mixer_.SetPaused(voice, paused);
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    mixer_.SetVolume(voice, volume);
}

void SdlAudioBackend::SetPitch(VoiceId voice, float pitch) {
    std::lock_guard lock(mutex_);
    mixer_.SetPitch(voice, pitch);
}

void SdlAudioBackend::SetLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(mutex_);
    mixer_.SetLoop(voice, loop);
}

void SdlAudioBackend::Seek(VoiceId voice, double seconds) {
    std::lock_guard lock(mutex_);
    mixer_.Seek(voice, seconds);
}

bool SdlAudioBackend::IsActive(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return mixer_.IsActive(voice);
}

double SdlAudioBackend::Time(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return mixer_.Time(voice);
}

void SdlAudioBackend::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    mixer_.SetMasterVolume(volume);
}

void SdlAudioBackend::SetMasterPaused(bool paused) {
    std::lock_guard lock(mutex_);
    mixer_.SetMasterPaused(paused);
}

// Runs on the caller's thread and excludes Fill, so voices never change halfway through a mixed
// chunk.
void SdlAudioBackend::Update(float realDelta) {
    std::lock_guard lock(mutex_);
    mixer_.Update(realDelta);
}

}  // namespace sw
