#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/Synth.h"
#include "engine/content/Content.h"
#include "support/AssetFolder.h"

namespace {

using sw::Synth;
using sw::Waveform;
constexpr int kRate = Synth::kSampleRate;

// Counts sign changes between neighbouring samples within [from, to), where an exact 0 counts as
// positive. A periodic wave crosses twice per cycle, so the count is about twice the frequency
// times the seconds. For 0.1, -0.2, 0.3 it is 2.
int ZeroCrossings(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    int n = 0;
    to = std::min(to, s.size());
    for (size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++n;
    return n;
}

// The sample index at a time at the default rate, rounded down: 0.5 s is 22050.
size_t At(float seconds) {
    return static_cast<size_t>(seconds * kRate);
}

TEST(Synth, TonesHaveTheirLengthPeakPitchAndStartAtZero) {
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw}) {
        SCOPED_TRACE(sw::EnumToString(w));
        const std::vector<float> s = Synth::Tone(w, 441.0f, 0.5f, 0.8f);
        ASSERT_EQ(s.size(), 22050u);
        EXPECT_NEAR(Synth::Peak(s), 0.8f, 0.05f);
        EXPECT_LT(std::abs(s[0]), 0.1f);
        // 441 Hz for 0.5 s is 220.5 cycles with two crossings each, so 441. The margin of 2 allows
        // for the ends.
        EXPECT_NEAR(ZeroCrossings(s), 441, 2);
    }
    EXPECT_EQ(Synth::Tone(Waveform::Sine, 440.0f, 0.0f).size(), 0u);
    EXPECT_EQ(Synth::Tone(Waveform::Sine, 440.0f, 1.0f, 1.0f, 48000).size(), 48000u);
    EXPECT_FLOAT_EQ(Synth::NoteFrequency(69), 440.0f);
    // Twelve notes up is an octave and doubles the frequency. Transposing by 7 semitones
    // multiplies it by 2^(7/12), or about 1.498.
    EXPECT_FLOAT_EQ(Synth::NoteFrequency(81), 880.0f);
    EXPECT_NEAR(Synth::Transpose(440.0f, 7.0f), 659.26f, 0.01f);

    const std::vector<float> up = Synth::Sweep(Waveform::Sine, 200.0f, 2000.0f, 1.0f);
    // A linear rise would average 650 Hz in the first half and 1550 Hz in the second, a ratio of
    // about 2.4, so a factor of 2 proves the pitch climbs with room to spare.
    EXPECT_GT(ZeroCrossings(up, At(0.5f)), 2 * ZeroCrossings(up, 0, At(0.5f)));
}

// The same seed must give identical samples and another seed different ones.
TEST(Synth, NoiseIsSeededAndPinkNoiseIsDarker) {
    const auto white = Synth::Noise(Waveform::WhiteNoise, 1.0f, 0.5f, 7);
    EXPECT_EQ(white, Synth::Noise(Waveform::WhiteNoise, 1.0f, 0.5f, 7));
    EXPECT_NE(white, Synth::Noise(Waveform::WhiteNoise, 1.0f, 0.5f, 8));
    EXPECT_LE(Synth::Peak(white), 0.5f);
    double mean = 0;
    for (float v : white) mean += v;
    // The mean must be near 0, so the noise carries no constant offset.
    EXPECT_LT(std::abs(mean / static_cast<double>(white.size())), 0.01);

    const auto pink = Synth::Noise(Waveform::PinkNoise, 1.0f, 0.5f, 7);
    EXPECT_FLOAT_EQ(Synth::Peak(pink), 0.5f);
    // Share of the energy in sample-to-sample change: about 2 for white noise.
    auto roughness = [](const std::vector<float>& s) {
        double diff = 0, total = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            // For independent samples, the squared difference of two neighbours averages twice the
            // mean square, hence 2. Darker noise moves less from one sample to the next, so its
            // ratio is lower.
            diff += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
            total += s[i] * s[i];
        }
        return diff / total;
    };
    EXPECT_GT(roughness(white), 1.5);
    EXPECT_LT(roughness(pink), 0.5 * roughness(white));
}

TEST(Synth, EnvelopesShapeTheLevel) {
    std::vector<float> ones(kRate, 1.0f);
    // The values are attack 0.1 s, decay 0.1 s, sustain level 0.5 and release 0.2 s, on one second
    // of ones.
    Synth::ApplyEnvelope(ones, {0.1f, 0.1f, 0.5f, 0.2f});
    EXPECT_EQ(ones[0], 0.0f);
    EXPECT_NEAR(ones[At(0.05f)], 0.5f, 1e-3f);
    EXPECT_NEAR(ones[At(0.1f)], 1.0f, 1e-3f);
    // Half way through the decay from 1 to 0.5 the level is 0.75. The release starts at 0.8 s, so
    // at 0.9 s it has fallen half way from 0.5 to 0.
    EXPECT_NEAR(ones[At(0.15f)], 0.75f, 1e-3f);
    EXPECT_NEAR(ones[At(0.5f)], 0.5f, 1e-3f);
    EXPECT_NEAR(ones[At(0.9f)], 0.25f, 1e-3f);
    EXPECT_EQ(ones.back(), 0.0f);
    EXPECT_EQ(*std::max_element(ones.begin(), ones.end()), ones[At(0.1f)]);

    // Times longer than the sound shrink in proportion: here to a third each.
    std::vector<float> shortOnes(At(0.3f), 1.0f);
    // Attack, decay and release add up to 0.9 s in a 0.3 s sound, so each becomes 0.1 s. The
    // sustain value is a level and is not scaled.
    Synth::ApplyEnvelope(shortOnes, {0.3f, 0.3f, 0.5f, 0.3f});
    EXPECT_NEAR(shortOnes[At(0.1f)], 1.0f, 1e-3f);
    EXPECT_NEAR(shortOnes[At(0.2f)], 0.5f, 1e-3f);
    EXPECT_EQ(shortOnes.back(), 0.0f);
}

TEST(Synth, ChordsArpeggiosMixingNormalisingAndFiltering) {
    const std::vector<float> triad = {261.63f, 329.63f, 392.0f};
    const auto chord = Synth::Chord(Waveform::Sine, triad, 0.5f, 0.9f);
    EXPECT_EQ(chord.size(), At(0.5f));
    // Three notes together must not exceed the requested peak, and the check after it makes sure
    // they are not scaled down too far either.
    EXPECT_LE(Synth::Peak(chord), 0.9f + 1e-5f);
    EXPECT_GT(Synth::Peak(chord), 0.5f);

    const auto arp = Synth::Arpeggio(Waveform::Triangle, triad, 0.1f, {0.01f, 0.0f, 1.0f, 0.02f});
    ASSERT_EQ(arp.size(), 3 * At(0.1f));
    EXPECT_NEAR(arp[At(0.1f) - 1], 0.0f, 1e-6f);  // each note fades out before the next
    EXPECT_NEAR(arp[At(0.1f)], 0.0f, 1e-6f);

    std::vector<float> mix;
    // The target starts empty and grows to fit: 0.1 s of samples placed at 0.5 s need 0.6 s, and
    // the gap before them is silence. The gain of 0.25 applies to the added samples only.
    Synth::MixInto(mix, std::vector<float>(At(0.1f), 1.0f), 0.5f, 0.25f);
    ASSERT_EQ(mix.size(), At(0.6f));
    EXPECT_EQ(mix[0], 0.0f);
    EXPECT_EQ(mix[At(0.55f)], 0.25f);
    // The result is as long as the longer input, whose tail stays as it is.
    EXPECT_EQ(Synth::Mix({1, 1}, {0.5f, 0.5f, 0.5f}), (std::vector<float>{1.5f, 1.5f, 0.5f}));
    EXPECT_EQ(Synth::Concat({1}, {2, 3}), (std::vector<float>{1, 2, 3}));

    auto loud = Synth::Tone(Waveform::Saw, 300.0f, 0.2f, 0.3f);
    Synth::Normalize(loud, 0.5f);
    EXPECT_FLOAT_EQ(Synth::Peak(loud), 0.5f);
    auto silent = Synth::Silence(0.1f);
    // Silence has a peak of 0, so there is nothing to scale by; it must stay silent and not turn
    // into invalid numbers.
    Synth::Normalize(silent);
    EXPECT_EQ(Synth::Peak(silent), 0.0f);

    // One tone lies ten times above the 500 Hz cutoff and the other at a fifth of it, so the
    // filter should take most of the first and nearly none of the second.
    auto high = Synth::Tone(Waveform::Sine, 5000.0f, 0.5f);
    auto low = Synth::Tone(Waveform::Sine, 100.0f, 0.5f);
    const float highBefore = Synth::Rms(high), lowBefore = Synth::Rms(low);
    Synth::LowPass(high, 500.0f);
    Synth::LowPass(low, 500.0f);
    EXPECT_LT(Synth::Rms(high), highBefore / 5.0f);
    EXPECT_GT(Synth::Rms(low), lowBefore * 0.9f);
}

TEST(SynthRecipe, ClipAssetsAreSynthesisedOnceAndCheckedWhenRead) {
    sw::test::AssetFolder assets;
    assets.Write("audio/Jingle.json", R"({"sampleRate": 48000, "peak": 0.8, "lowPass": 8000,
        "voices": [
          {"wave": "square", "frequency": 523.25, "duration": 0.1},
          {"wave": "square", "frequency": 659.25, "start": 0.1, "duration": 0.1},
          {"wave": "sine", "frequency": 400, "endFrequency": 800, "start": 0.2, "duration": 0.3,
           "envelope": {"attack": 0.01, "decay": 0.05, "sustain": 0.6, "release": 0.1}},
          {"wave": "pinkNoise", "duration": 0.05, "volume": 0.3, "seed": 4}]})");
    const auto clip = sw::AudioClipLibrary::Load("Jingle");
    EXPECT_EQ(clip->sampleRate(), 48000);
    // The clip ends with its last voice, at 0.2 + 0.3 = 0.5 s, which is 24000 samples at 48000 per
    // second.
    EXPECT_EQ(clip->samples(), 24000u);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_FLOAT_EQ(Synth::Peak(clip->data()), 0.8f);
    EXPECT_EQ(sw::AudioClipLibrary::Load("Jingle"), clip);
    // While cached, a second load returns the same clip. Clearing the caches forces a new
    // synthesis, which has to give the same samples.
    sw::Content::ClearCaches();
    EXPECT_EQ(sw::AudioClipLibrary::Load("Jingle")->data(), clip->data());  // deterministic
    const std::vector<int16_t> pcm = clip->ToInt16();
    int loudest = 0;
    for (int16_t v : pcm) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    // Full scale is 32767, so the loudest sample is 0.8 * 32767 = 26213.6, rounded to 26214.
    EXPECT_EQ(loudest, std::lround(0.8 * 32767));

    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"sampleRate": 22050})", "/: \"sampleRate\" must be 44100 or 48000"},
        {R"({"voices": [{"frequency": 30000}]})", "voice 0: \"frequency\" must be above 0"},
        {R"({"voices": [{"duration": 100}]})", "voice 0: \"start\" and \"duration\""},
        {R"({"voices": [{"envelope": {"sustain": 2}}]})", "\"sustain\" 0 to 1"},
        {R"({"voices": [{"wave": "organ"}]})", "/voices/0/wave: unknown value \"organ\""},
        {R"({"peak": 1.5})", "\"peak\" must be 0 to 1"},
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        // The same file is rewritten for each case, so a failed load must leave nothing behind
        // that would answer the next one.
        assets.Write("audio/Bad.json", json);
        try {
            sw::AudioClipLibrary::Load("Bad");
            // Reached only if Load did not throw.
            ADD_FAILURE() << "no error";
        } catch (const sw::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("audio/Bad.json"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace

TEST(AudioClip, ADeferredClipIsTimedBeforeItIsMadeAndMadeOnce) {
    int makes = 0;
    const std::vector<float> samples{0.1f, -0.2f, 0.3f};
    // The maker captures the counter and the samples by reference, so both must outlive any call
    // that makes the clip.
    const auto clip = sw::AudioClip::Deferred("Deferred", samples.size(), 48000, [&] {
        ++makes;
        return std::make_shared<sw::AudioClip>("Made", samples, 48000);
    });
    // The count and length come from the declared values, so asking for them does not run the
    // maker. data() is the first call to do so, and ToInt16 reuses its result.
    EXPECT_EQ(clip->samples(), 3u);
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 3.0 / 48000.0);
    EXPECT_FALSE(clip->made());
    EXPECT_EQ(makes, 0);
    EXPECT_EQ(clip->data(), samples);
    EXPECT_EQ(clip->ToInt16().size(), 3u);
    EXPECT_TRUE(clip->made());
    EXPECT_EQ(makes, 1);
    // The clip keeps the name it was declared with, not that of the clip the maker returned.
    EXPECT_EQ(clip->name(), "Deferred");
}

TEST(AudioClip, ADeferredClipKeepsItsLengthWhatEverItsMakerMakes) {
    struct Case {
        size_t declared;
        std::shared_ptr<sw::AudioClip> made;
    };
    // The maker returns too few samples, too many, or no clip at all. The declared length wins
    // each time: 2 samples are padded to 4, 2 are cut to 1, and a null result still gives 2.
    const Case cases[] = {
        {4, std::make_shared<sw::AudioClip>("Short", std::vector<float>{0.5f, 0.5f})},
        {1, std::make_shared<sw::AudioClip>("Long", std::vector<float>{0.5f, 0.5f})},
        {2, nullptr},
    };
    for (const Case& c : cases) {
        const auto clip = sw::AudioClip::Deferred(
            "Clip", c.declared, sw::AudioClip::kDefaultSampleRate, [&] { return c.made; });
        ASSERT_EQ(clip->data().size(), c.declared);
        EXPECT_EQ(clip->samples(), c.declared);
        // What the maker did not make is silence.
        if (c.declared > 2) {
            // Only the first case declares more than 2, so this looks at the padding after its two
            // real samples.
            EXPECT_EQ(clip->data().back(), 0.0f);
        }
    }
}
