#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/VoiceMixer.h"

namespace {

constexpr int kRate = sw::AudioClip::kDefaultSampleRate;

std::shared_ptr<const sw::AudioClip> Constant(float value, size_t samples, int rate = kRate) {
    return std::make_shared<sw::AudioClip>("constant", std::vector<float>(samples, value), rate);
}

// Sample i holds i / samples: the value read tells where the playhead is.
std::shared_ptr<const sw::AudioClip> Ramp(size_t samples, int rate = kRate) {
    std::vector<float> data(samples);
    for (size_t i = 0; i < samples; ++i) data[i] = static_cast<float>(i) / samples;
    return std::make_shared<sw::AudioClip>("ramp", std::move(data), rate);
}

std::vector<float> MixFrames(sw::VoiceMixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * sw::VoiceMixer::kChannels, -9.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(VoiceMixerTest, LevelsFollowVolumeMasterAndPauses) {
    struct Case {
        const char* what;
        float volume, master;
        bool masterPaused, voicePaused;
        float expected;
    };
    const Case cases[] = {
        {"full", 1.0f, 1.0f, false, false, 0.5f},
        {"voice at half", 0.5f, 1.0f, false, false, 0.25f},
        {"master at half", 1.0f, 0.5f, false, false, 0.25f},
        {"muted source", 0.0f, 1.0f, false, false, 0.0f},
        {"master paused", 1.0f, 1.0f, true, false, 0.0f},
        {"voice paused", 1.0f, 1.0f, false, true, 0.0f},
    };
    for (const Case& c : cases) {
        sw::VoiceMixer mixer(kRate);
        mixer.SetMasterVolume(c.master);
        mixer.SetMasterPaused(c.masterPaused);
        const auto id = mixer.Start(Constant(0.5f, kRate), {c.volume, 1.0f, false, 0.0});
        mixer.SetPaused(id, c.voicePaused);
        const std::vector<float> out = MixFrames(mixer, 64);
        EXPECT_FLOAT_EQ(out[0], c.expected) << c.what;
        EXPECT_FLOAT_EQ(out[1], c.expected) << c.what << " (right)";
        EXPECT_FLOAT_EQ(out[127], c.expected) << c.what;
    }
    // Voices add up and the sum is clipped.
    sw::VoiceMixer mixer(kRate);
    mixer.Start(Constant(0.8f, kRate), {});
    mixer.Start(Constant(0.8f, kRate), {});
    EXPECT_FLOAT_EQ(MixFrames(mixer, 4)[0], 1.0f);
}

TEST(VoiceMixerTest, PitchRateLoopsEndsAndSeeks) {
    {
        sw::VoiceMixer mixer(kRate);
        mixer.Start(Ramp(100), {1.0f, 2.0f, false, 0.0});
        EXPECT_NEAR(MixFrames(mixer, 10)[5 * 2], 0.10f, 1e-5f);  // twice as fast
    }
    {
        sw::VoiceMixer mixer(kRate);  // a 48 kHz clip played at 44.1 kHz keeps its speed
        mixer.Start(Ramp(48000, 48000), {});
        EXPECT_NEAR(MixFrames(mixer, 4411)[4410 * 2], 4410.0f * 48000 / 44100 / 48000, 1e-4f);
    }
    {
        sw::VoiceMixer mixer(kRate);
        mixer.Start(Ramp(10), {1.0f, 1.0f, true, 0.0});
        const std::vector<float> out = MixFrames(mixer, 25);
        EXPECT_NEAR(out[12 * 2], 0.2f, 1e-5f);  // wrapped round to sample 2
    }
    {
        sw::VoiceMixer mixer(kRate);
        mixer.Start(Ramp(10), {});
        const std::vector<float> out = MixFrames(mixer, 25);
        EXPECT_NEAR(out[9 * 2], 0.9f, 1e-5f);
        EXPECT_EQ(out[10 * 2], 0.0f);  // silent after its end
        EXPECT_EQ(out[24 * 2], 0.0f);
    }
    {
        sw::VoiceMixer mixer(kRate);
        const auto id = mixer.Start(Ramp(kRate), {});
        mixer.Seek(id, 0.5);
        EXPECT_NEAR(MixFrames(mixer, 1)[0], 0.5f, 1e-4f);
        EXPECT_DOUBLE_EQ(mixer.Time(id), 0.5);
    }
}

// The game sees the frame clock, as with the headless backend: a voice ends when its time
// has run out, however far the device has mixed, and is then no longer heard.
TEST(VoiceMixerTest, TheGameClockDecidesWhenAVoiceEnds) {
    sw::VoiceMixer mixer(kRate);
    const auto id = mixer.Start(Constant(0.5f, kRate / 10), {});  // 0.1 s
    mixer.Update(0.05f);
    EXPECT_TRUE(mixer.IsActive(id));
    EXPECT_NEAR(mixer.Time(id), 0.05, 1e-6);
    mixer.Update(0.06f);
    EXPECT_FALSE(mixer.IsActive(id));
    EXPECT_EQ(MixFrames(mixer, 8)[0], 0.0f);

    const auto looping = mixer.Start(Constant(0.5f, kRate / 10), {1.0f, 1.0f, true, 0.0});
    mixer.Stop(looping);
    EXPECT_EQ(MixFrames(mixer, 8)[0], 0.0f);
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST(SdlAudioBackendTest, FallsBackToTheDummyDriverAndPullsSound) {
    sw::LogCapture log;
    std::string error;
    auto backend = sw::SdlAudioBackend::Open("no-such-driver", error);
    ASSERT_TRUE(backend) << error;
    EXPECT_EQ(backend->driver(), "dummy");
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Warning, "using the dummy driver"));

    const auto id = backend->Start(Constant(0.5f, kRate), {0.5f, 1.0f, true, 0.0});
    EXPECT_TRUE(backend->IsActive(id));
    // The dummy device consumes sound at the real rate on its own thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (backend->mixedFrames() < 2 * sw::SdlAudioBackend::kChunkFrames &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(backend->mixedFrames(), 2u * sw::SdlAudioBackend::kChunkFrames);
    backend->Update(0.25f);
    EXPECT_NEAR(backend->Time(id), 0.25, 1e-6);
    backend.reset();  // closes the device while its thread may be mixing

    // SDL_AUDIODRIVER=dummy (set for the render tests) opens without a warning.
    log.Clear();
    backend = sw::SdlAudioBackend::Open(nullptr, error);
    ASSERT_TRUE(backend) << error;
    EXPECT_EQ(backend->driver(), "dummy");
    EXPECT_EQ(log.Count(sw::LogLevel::Warning), 0u);
}

}  // namespace
