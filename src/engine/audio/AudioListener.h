#pragma once

namespace sw {

// The listener's global controls over the current engine's sound.
class AudioListener {
public:
    // Master volume in [0, 1].
    static float volume();
    static void SetVolume(float volume);
    // Pauses every voice (their clocks stop) until unpaused.
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace sw
