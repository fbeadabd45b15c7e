#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundClips.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/Synth.h"

namespace {

using ClipMaker = std::function<std::shared_ptr<sw::AudioClip>()>;

// Holds the maker rather than a finished clip, so each test synthesises afresh; the comparison
// with the registered clip depends on that.
struct ClipCase {
    const char* name;
    ClipMaker make;
    float seconds;
};

// The table is built on the first call and shared by the tests after it. A new clip has to be
// added here to be checked for level, length and registration.
const std::vector<ClipCase>& Cases() {
    static const std::vector<ClipCase> cases = {
        {SoundClips::kClickButton, &SoundClips::ClickButton, 0.06f},
        {SoundClips::kGetGoodFood, &SoundClips::GetGoodFood, 0.34f},
        {SoundClips::kGetBadFood, &SoundClips::GetBadFood, 0.28f},
        {SoundClips::kDropFood, &SoundClips::DropFood, 0.2f},
        {SoundClips::kDropAll, &SoundClips::DropAll, 0.55f},
        {SoundClips::kJingleSuccess, &SoundClips::JingleSuccess, 1.1f},
        {SoundClips::kJingleFailure, &SoundClips::JingleFailure, 1.2f},
        // Four bars of four beats at 96 beats a minute.
        {SoundClips::kBgmMain, &SoundClips::BgmMain, 10.0f},
    };
    return cases;
}

// Rounds to the nearest sample, so a product that falls just short of a whole number does not lose
// one. The result may lie at or past the end of the clip, so callers must bound it; a negative
// time has no valid index.
size_t At(const sw::AudioClip& clip, float seconds) {
    return static_cast<size_t>(std::lround(seconds * static_cast<float>(clip.sampleRate())));
}

// Largest magnitude in the half-open range from..to, cut off at the end of the data. An empty
// range gives 0 and would pass any upper limit.
float MaxAbs(const std::vector<float>& s, size_t from, size_t to) {
    float m = 0.0f;
    for (size_t i = from; i < to && i < s.size(); ++i) m = std::max(m, std::abs(s[i]));
    return m;
}

// Zero crossings per second between two times: a stand-in for the pitch.
float CrossingRate(const sw::AudioClip& clip, float from, float to) {
    const auto& s = clip.data();
    int n = 0;
    const size_t end = std::min(At(clip, to), s.size());
    // Starts one sample late because each step looks back at the one before, which also keeps the
    // index valid when the window starts at 0. Zero counts as positive, so -0.1, 0, 0.1 is one
    // crossing, not two.
    for (size_t i = At(clip, from) + 1; i < end; ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++n;
    // Dividing by the window's length makes windows of different lengths comparable. A pure tone
    // crosses twice per cycle, so 440 Hz gives about 880.
    return static_cast<float>(n) / (to - from);
}

TEST(SoundClips, EveryClipIsAudibleBoundedFadedAndOfItsLength) {
    for (const ClipCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<sw::AudioClip> clip = c.make();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->sampleRate(), sw::AudioClip::kDefaultSampleRate);
        EXPECT_EQ(clip->samples(), sw::Synth::SampleCount(c.seconds));

        const std::vector<float>& s = clip->data();
        // Calling front and back on an empty vector is undefined, so the test must stop here.
        ASSERT_FALSE(s.empty());
        EXPECT_TRUE(std::all_of(s.begin(), s.end(),
                                [](float v) { return std::isfinite(v) && std::abs(v) <= 1.0f; }));
        // Normalised: loud enough to hear, with headroom below full scale.
        EXPECT_GE(sw::Synth::Peak(s), 0.6f);
        EXPECT_LE(sw::Synth::Peak(s), 0.95f);
        // A single spike could satisfy the peak check; the average level shows that the clip as a
        // whole can be heard.
        EXPECT_GT(sw::Synth::Rms(s), 0.05f);

        // Both edges rise from and fall to silence within a few milliseconds: no clicks.
        EXPECT_LT(std::abs(s.front()), 1e-3f);
        EXPECT_LT(std::abs(s.back()), 1e-3f);
        // The end samples alone could be zero with a jump right beside them, so the first and last
        // half millisecond are limited as well. The shortest clip lasts 60 ms, so the subtraction
        // below cannot wrap.
        const size_t halfMs = At(*clip, 0.0005f);
        EXPECT_LT(MaxAbs(s, 0, halfMs), 0.2f);
        EXPECT_LT(MaxAbs(s, s.size() - halfMs, s.size()), 0.2f);
    }
}

TEST(SoundClips, AreRegisteredUnderTheirNamesAndRebuildIdentically) {
    for (const ClipCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<const sw::AudioClip> registered = sw::AudioClipLibrary::Load(c.name);
        ASSERT_NE(registered, nullptr);
        // The library's clip is timed before it is made: by the length it will have.
        const std::shared_ptr<sw::AudioClip> made = c.make();
        EXPECT_EQ(registered->samples(), made->samples());
        EXPECT_EQ(registered->data(), made->data()) << "synthesis is deterministic";
    }
}

TEST(SoundClips, EachCarriesItsMusicalIdea) {
    // Good food and success climb; bad food and failure fall.
    const auto good = SoundClips::GetGoodFood();
    // The late window must cross at least 1.3 times as often as the early one. The windows are
    // picked to fall on different notes, so they have to move if the notes' timing changes.
    EXPECT_GT(CrossingRate(*good, 0.15f, 0.3f), 1.3f * CrossingRate(*good, 0.01f, 0.08f));
    const auto bad = SoundClips::GetBadFood();
    EXPECT_LT(CrossingRate(*bad, 0.17f, 0.24f), 0.8f * CrossingRate(*bad, 0.02f, 0.09f));
    const auto success = SoundClips::JingleSuccess();
    EXPECT_GT(CrossingRate(*success, 0.4f, 0.9f), 1.5f * CrossingRate(*success, 0.01f, 0.09f));
    const auto failure = SoundClips::JingleFailure();
    EXPECT_LT(CrossingRate(*failure, 0.75f, 1.0f), 0.8f * CrossingRate(*failure, 0.02f, 0.18f));

    // The bad blip sits well below the good chime.
    EXPECT_LT(CrossingRate(*bad, 0.02f, 0.24f), 0.5f * CrossingRate(*good, 0.01f, 0.3f));
}

TEST(SoundClips, TheTuneLoopsWithoutASeamOrAGap) {
    const auto bgm = SoundClips::BgmMain();
    const std::vector<float>& s = bgm->data();
    // The step across the loop point is no bigger than the tune's own steps.
    float largestStep = 0.0f;
    for (size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // The loop joins the last sample to the first, so that step is measured like any other. The
    // fixed limit after it is stricter where the tune itself has large steps.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    EXPECT_LT(std::abs(s.front() - s.back()), 1e-3f);

    // Something sounds in every beat.
    const float beat = 60.0f / 96.0f;
    // At 96 beats a minute a beat lasts 0.625 s, so 16 beats cover the whole 10 s.
    for (int b = 0; b < 16; ++b) {
        SCOPED_TRACE(b);
        const size_t from = At(*bgm, beat * static_cast<float>(b));
        // Bounded because the end of the last beat is the end of the clip, and rounding could put
        // it past the data.
        const size_t to = std::min(s.size(), At(*bgm, beat * static_cast<float>(b + 1)));
        const std::vector<float> part(s.begin() + static_cast<long>(from),
                                      s.begin() + static_cast<long>(to));
        EXPECT_GT(sw::Synth::Rms(part), 0.03f);
    }
}

}  // namespace
