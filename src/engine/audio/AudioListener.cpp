/*
 * Forwards every call to the current engine's audio system, which holds the volume and pause
 * state; nothing is stored here.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace sw {

float AudioListener::volume() {
    return AudioSystem::Current().masterVolume();
}

void AudioListener::SetVolume(float volume) {
    AudioSystem::Current().SetMasterVolume(volume);
}

bool AudioListener::pause() {
    return AudioSystem::Current().paused();
}

void AudioListener::SetPause(bool paused) {
    AudioSystem::Current().SetPaused(paused);
}

}  // namespace sw
