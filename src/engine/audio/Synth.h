#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/Reflection.h"

namespace sw {

enum class Waveform { Sine, Square, Triangle, Saw, WhiteNoise, PinkNoise };
enum class SweepCurve { Linear, Exponential };

// Attack, decay and release in seconds; sustain is a level in [0, 1]. When the three
// times do not fit the sound they shrink in proportion.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.01f;

    static void Reflect(Fields<Envelope>& f) {
        f.Field("attack", &Envelope::attack)
            .Field("decay", &Envelope::decay)
            .Field("sustain", &Envelope::sustain)
            .Field("release", &Envelope::release);
    }
};

// Sound synthesis, so every sound of the game is made by code (no recorded assets).
// Buffers are mono floats; durations round to whole samples. Noise is seeded, so the same
// call always gives the same samples.
class Synth {
public:
    static constexpr int kSampleRate = AudioClip::kDefaultSampleRate;

    static size_t SampleCount(float seconds, int sampleRate = kSampleRate);
    // Frequency of a MIDI note (69 = A4 = 440 Hz).
    static float NoteFrequency(int midiNote);
    static float Transpose(float frequency, float semitones);

    static std::vector<float> Silence(float seconds, int sampleRate = kSampleRate);
    // Noise waveforms ignore the frequency and use the seed.
    static std::vector<float> Tone(Waveform wave, float frequency, float seconds,
                                   float amplitude = 1.0f, int sampleRate = kSampleRate,
                                   uint32_t seed = 1);
    static std::vector<float> Sweep(Waveform wave, float fromHz, float toHz, float seconds,
                                    float amplitude = 1.0f,
                                    SweepCurve curve = SweepCurve::Exponential,
                                    int sampleRate = kSampleRate);
    static std::vector<float> Noise(Waveform color, float seconds, float amplitude = 1.0f,
                                    uint32_t seed = 1, int sampleRate = kSampleRate);
    // Tones sounding together, scaled so the sum keeps the amplitude.
    static std::vector<float> Chord(Waveform wave, const std::vector<float>& frequencies,
                                    float seconds, float amplitude = 1.0f,
                                    int sampleRate = kSampleRate);
    // Tones one after another, each with the envelope.
    static std::vector<float> Arpeggio(Waveform wave, const std::vector<float>& frequencies,
                                       float noteSeconds, const Envelope& envelope,
                                       float amplitude = 1.0f, int sampleRate = kSampleRate);

    static void ApplyEnvelope(std::vector<float>& samples, const Envelope& envelope,
                              int sampleRate = kSampleRate);
    // Adds src × gain into dst from the offset on, growing dst as needed.
    static void MixInto(std::vector<float>& dst, const std::vector<float>& src,
                        float offsetSeconds = 0.0f, float gain = 1.0f,
                        int sampleRate = kSampleRate);
    static std::vector<float> Mix(const std::vector<float>& a, const std::vector<float>& b);
    static std::vector<float> Concat(const std::vector<float>& a, const std::vector<float>& b);
    static void Gain(std::vector<float>& samples, float gain);
    // Scales so the largest magnitude is `peak`; silence stays silent.
    static void Normalize(std::vector<float>& samples, float peak = 1.0f);
    // One-pole low-pass.
    static void LowPass(std::vector<float>& samples, float cutoffHz, int sampleRate = kSampleRate);

    static float Peak(const std::vector<float>& samples);
    static float Rms(const std::vector<float>& samples);

    static std::shared_ptr<AudioClip> ToClip(std::string name, std::vector<float> samples,
                                             int sampleRate = kSampleRate);
};

}  // namespace sw

SW_ENUM_NAMES(sw::Waveform, {"sine", sw::Waveform::Sine}, {"square", sw::Waveform::Square},
              {"triangle", sw::Waveform::Triangle}, {"saw", sw::Waveform::Saw},
              {"whiteNoise", sw::Waveform::WhiteNoise}, {"pinkNoise", sw::Waveform::PinkNoise})
SW_ENUM_NAMES(sw::SweepCurve, {"linear", sw::SweepCurve::Linear},
              {"exponential", sw::SweepCurve::Exponential})
