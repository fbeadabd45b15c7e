/*
 * Plays synthesised clips through an AudioSource into a backend without sound output and checks
 * playback by stepping the engine. A source starts voices in the backend, one for its main clip
 * and one for each one-shot, and the backend's voice list shows how many are active and how loud.
 * Stepping moves the clock on by a known amount, so the moment a clip ends can be bracketed by
 * frame counts. Settings of the source, such as pitch, volume and pause, and of the listener are
 * then changed while voices run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/AssetFolder.h"

namespace {

using sw::AudioSource;
constexpr float kDt = 1.0f / 60.0f;

// The length is what the timing checks depend on; the name is the key under which the library
// registers a clip.
std::shared_ptr<const sw::AudioClip> Clip(const char* name, float seconds) {
    return sw::Synth::ToClip(name, sw::Synth::Tone(sw::Waveform::Sine, 440, seconds));
}

// The engine is declared before the source and so is constructed first, which the creation of the
// game object in the constructor body relies on.
struct Fixture {
    sw::Engine engine;
    AudioSource* source;
    Fixture() {
        source = sw::GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(Clip("Second", 1.0f));
    }
    // The cast is unchecked, so it holds only while the current backend is a headless one, as it
    // is for a newly made engine here.
    sw::HeadlessAudioBackend& backend() {
        return static_cast<sw::HeadlessAudioBackend&>(sw::AudioSystem::Current().backend());
    }
};

TEST(AudioSource, AClipPlaysForItsLengthAndALoopKeepsGoing) {
    Fixture f;
    EXPECT_FALSE(f.source->isPlaying());
    f.source->Play();
    EXPECT_TRUE(f.source->isPlaying());
    f.engine.StepFrames(30, kDt);
    EXPECT_NEAR(f.source->time(), 0.5f, 1e-4f);
    // 59 frames fall just short of the 1 s clip and 61 go just past it, so rounding cannot decide
    // the result. When the clip ends, time() returns to 0.
    f.engine.StepFrames(29, kDt);
    EXPECT_TRUE(f.source->isPlaying());
    f.engine.StepFrames(2, kDt);
    EXPECT_FALSE(f.source->isPlaying());
    EXPECT_EQ(f.source->time(), 0.0f);

    f.source->SetLoop(true);
    f.source->Play();
    f.engine.StepFrames(150, kDt);  // 2.5 s of a 1 s loop
    EXPECT_TRUE(f.source->isPlaying());
    EXPECT_NEAR(f.source->time(), 0.5f, 1e-3f);
    // The loop is at 0.5 s, so the voice has about 30 frames left and the 31 below carry it past
    // the end.
    f.source->SetLoop(false);  // the running voice ends at its next end
    f.engine.StepFrames(31, kDt);
    EXPECT_FALSE(f.source->isPlaying());

    // Sound runs on real time: a paused game (time scale 0) still hears its clips end.
    sw::Time::SetTimeScale(0.0f);
    // At pitch 2 the 1 s clip lasts 0.5 s, or 30 frames, so 29 and 31 frames lie on either side of
    // its end.
    f.source->SetPitch(2.0f);
    f.source->Play();
    f.engine.StepFrames(29, kDt);
    EXPECT_TRUE(f.source->isPlaying());
    f.engine.StepFrames(2, kDt);
    EXPECT_FALSE(f.source->isPlaying());
}

// One-shots get voices of their own, so they overlap each other and the main clip without cutting
// it off.
TEST(AudioSource, OneShotsOverlapAndStopEndsEverything) {
    Fixture f;
    const auto blip = Clip("Blip", 0.25f);
    f.source->PlayOneShot(blip, 0.5f);
    f.engine.StepFrames(6, kDt);
    f.source->PlayOneShot(blip);
    f.source->Play();
    EXPECT_EQ(f.backend().activeVoiceCount(), 3);
    // By now the first blip has had 18 frames (0.3 s) of its 0.25 s and the second only 12 (0.2
    // s), which leaves the second and the main clip.
    f.engine.StepFrames(12, kDt);  // the first blip has ended, the second has not
    EXPECT_EQ(f.backend().activeVoiceCount(), 2);
    f.engine.StepFrames(6, kDt);
    EXPECT_EQ(f.backend().activeVoiceCount(), 1);

    f.source->Stop();  // the main clip
    f.source->PlayOneShot(blip);
    EXPECT_TRUE(f.source->isPlaying());  // a one-shot alone counts as playing
    // Stop ends one-shots as well, not just the main clip.
    f.source->Stop();
    EXPECT_FALSE(f.source->isPlaying());
    EXPECT_EQ(f.backend().activeVoiceCount(), 0);

    sw::LogCapture log;
    f.source->PlayOneShot(nullptr);
    EXPECT_TRUE(
        log.Contains(sw::LogLevel::Warning, "PlayOneShot was called with a null audio clip"));
}

TEST(AudioSource, PauseFreezesTheClockAndVolumeReachesTheVoices) {
    Fixture f;
    f.source->SetVolume(0.8f);
    f.source->Play();
    f.source->PlayOneShot(Clip("Long", 5.0f), 0.5f);
    f.engine.StepFrames(12, kDt);
    f.source->Pause();
    EXPECT_FALSE(f.source->isPlaying());
    // Two seconds, longer than the clip itself, so a clock that still ran would have ended it.
    // Resuming goes on from 0.2 s.
    f.engine.StepFrames(120, kDt);
    EXPECT_NEAR(f.source->time(), 0.2f, 1e-4f);
    f.source->UnPause();
    EXPECT_TRUE(f.source->isPlaying());
    f.engine.StepFrames(6, kDt);
    EXPECT_NEAR(f.source->time(), 0.3f, 1e-4f);

    // Voices get the source's volume (times the one-shot's scale); mute silences them.
    auto volumes = [&] {
        std::vector<float> v;
        for (const auto& voice : f.backend().voices())
            if (voice.active) v.push_back(voice.volume);
        // Sorted so that the comparisons do not depend on which slot each voice occupies.
        std::sort(v.begin(), v.end());
        return v;
    };
    // The one-shot plays at 0.8 * 0.5 = 0.4 and the main clip at 0.8.
    EXPECT_EQ(volumes(), (std::vector<float>{0.4f, 0.8f}));
    f.source->SetMute(true);
    // Both voices are still listed: mute sets their volume to 0 but does not end them, so they can
    // come back.
    EXPECT_EQ(volumes(), (std::vector<float>{0.0f, 0.0f}));
    f.source->SetMute(false);
    f.source->SetVolume(2.0f);  // clamped
    // A source volume of 2 counts as 1, and the one-shot's 0.5 scale applies after that.
    EXPECT_EQ(volumes(), (std::vector<float>{0.5f, 1.0f}));

    sw::AudioListener::SetVolume(0.25f);
    // The listener's volume goes to the backend as a master level; it is not multiplied into the
    // voices.
    EXPECT_EQ(f.backend().masterVolume(), 0.25f);
    sw::AudioListener::SetPause(true);
    f.engine.StepFrames(60, kDt);
    EXPECT_NEAR(f.source->time(), 0.3f, 1e-4f);
    sw::AudioListener::SetPause(false);
    f.engine.StepFrames(6, kDt);
    EXPECT_NEAR(f.source->time(), 0.4f, 1e-4f);
}

TEST(AudioSource, PlaysOnAwakeFromContentAndStopsWhenDisabled) {
    sw::test::AssetFolder assets;
    // Registering the clip lets the prefab refer to "Bgm" without an audio file on disk.
    sw::AudioClipLibrary::Register(Clip("Bgm", 2.0f));
    assets.Write("prefabs/Music.json", R"({"name":"MusicRoot","components":[
        {"type":"AudioSource","clip":"Bgm","loop":true,"volume":0.6}]})");
    assets.Write("prefabs/Broken.json",
                 R"({"components":[{"type":"AudioSource","clip":"NoSuchClip"}]})");
    sw::Engine engine;
    sw::GameObject* music = sw::Instantiate("Music");
    ASSERT_NE(music, nullptr);
    auto* source = music->GetComponent<AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 0.6f);
    // 2.5 s is longer than the 2 s clip, so it still plays only because the prefab asks for a
    // loop.
    engine.StepFrames(150, kDt);
    EXPECT_TRUE(source->isPlaying());

    music->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    sw::LogCapture log;
    source->Play();
    EXPECT_TRUE(log.Contains(sw::LogLevel::Warning, "Can not play a disabled audio source"));
    EXPECT_FALSE(source->isPlaying());
    music->SetActive(true);  // plays on awake again
    EXPECT_TRUE(source->isPlaying());

    // With play on awake off, enabling the component again must not start it, unlike the
    // reactivation above.
    source->SetPlayOnAwake(false);
    source->SetEnabled(false);
    source->SetEnabled(true);
    EXPECT_FALSE(source->isPlaying());

    std::string error;
    // A clip that cannot be loaded fails the whole template. The message names the prefab and the
    // JSON path first, then the audio file that was looked for.
    EXPECT_EQ(sw::Content::BuildTemplate("Broken", error), nullptr);
    EXPECT_NE(error.find("prefabs/Broken.json: /components/0/clip: cannot load audio clip "
                         "\"NoSuchClip\": audio/NoSuchClip.json: file not found"),
              std::string::npos)
        << error;
    // The registration was made before the engine and is not tied to it, so it is removed by hand
    // to keep the clip from later tests.
    sw::AudioClipLibrary::Unregister("Bgm");
}

TEST(AudioSource, ReplacingTheBackendEndsTheOldVoices) {
    Fixture f;
    f.source->Play();
    auto fresh = std::make_unique<sw::HeadlessAudioBackend>();
    // Keep a plain pointer before the move, since ownership of the backend passes to the audio
    // system.
    sw::HeadlessAudioBackend* next = fresh.get();
    sw::AudioListener::SetVolume(0.5f);
    sw::AudioSystem::Current().SetBackend(std::move(fresh));
    // The voice lived in the old backend and is not carried to the new one, so the source has to
    // be played again.
    EXPECT_FALSE(f.source->isPlaying());
    EXPECT_EQ(next->masterVolume(), 0.5f);  // listener settings carry over
    f.source->Play();
    EXPECT_TRUE(f.source->isPlaying());
    EXPECT_EQ(next->activeVoiceCount(), 1);
}

}  // namespace
