/*
 * Computes sounds as mono float buffers and offers the operations that shape and combine them.
 * Tone and Sweep share Oscillate, which steps a phase sample by sample and sends noise waveforms
 * on to Noise; Chord and Arpeggio are built from Tone. Durations become lengths through
 * SampleCount, and Rate replaces unsupported sample rates the same way for lengths, oscillators,
 * envelopes and filters. ApplyEnvelope, MixInto, Gain, Normalize and LowPass change the caller's
 * buffer in place, while ToClip moves a finished one into an AudioClip.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Smooths the jump of square and saw waves over one sample, which keeps them from aliasing
// into harsh high tones (the polyBLEP correction).
double PolyBlep(double t, double dt) {
    // A step of zero means the wave stands still, so there is no jump to smooth and nothing to
    // divide by.
    if (dt <= 0.0) return 0.0;
    // Just after the jump the correction climbs from -1 at t = 0 to 0 at t = dt; just before it,
    // the branch below climbs from 0 to 1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Wrap(double x) {
    return x - std::floor(x);
}

// Phases start so every periodic wave begins at zero.
double Periodic(Waveform wave, double phase, double dt) {
    switch (wave) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Square: {
            const double t = Wrap(phase);
            double v = t < 0.5 ? 1.0 : -1.0;
            // The square rises at phase 0 and falls at 0.5, so one correction is added and one,
            // shifted by half a cycle, is subtracted. At phase 0 with a small dt this gives 1 - 1
            // - 0 = 0, the promised start at zero.
            v += PolyBlep(t, dt) - PolyBlep(Wrap(t + 0.5), dt);
            return v;
        }
        case Waveform::Triangle: {
            // The quarter-cycle shift puts phase 0 on the rising zero crossing: phase 0 gives 4 *
            // 0.25 - 1 = 0, phase 0.25 gives 1 and phase 0.75 gives -1.
            const double t = phase + 0.25;
            return 4.0 * std::abs(t - std::floor(t + 0.5)) - 1.0;
        }
        case Waveform::Saw: {
            // Half a cycle of shift moves the jump to phase 0.5, leaving phase 0 in the middle of
            // the ramp, where the value is 0.
            const double t = Wrap(phase + 0.5);
            return 2.0 * t - 1.0 - PolyBlep(t, dt);
        }
        case Waveform::WhiteNoise:
        case Waveform::PinkNoise:
            break;
    }
    return 0.0;
}

// xorshift32: small, fast and the same on every platform.
struct Rng {
    uint32_t state;
    // Xorshift can never leave state 0, so a zero seed is replaced by a fixed non-zero one.
    explicit Rng(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The upper 24 bits fit a float exactly; scaling by 2 / 2^24 and subtracting 1 maps them
        // to [-1, 1).
        return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
};

int Rate(int sampleRate) {
    return AudioClip::IsSupportedSampleRate(sampleRate) ? sampleRate : Synth::kSampleRate;
}

// freqAt receives the progress through the sound, from 0 up to but not including 1, and returns
// Hz. The phase is accumulated rather than computed from time, so the wave stays continuous while
// the frequency changes.
template <typename FreqAt>
std::vector<float> Oscillate(Waveform wave, float seconds, float amplitude, int sampleRate,
                             uint32_t seed, FreqAt freqAt) {
    const int rate = Rate(sampleRate);
    if (wave == Waveform::WhiteNoise || wave == Waveform::PinkNoise)
        return Synth::Noise(wave, seconds, amplitude, seed, rate);
    std::vector<float> out(Synth::SampleCount(seconds, rate));
    double phase = 0.0;
    const double n = static_cast<double>(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        // Negative frequencies are held at 0, since PolyBlep and the phase step expect a step that
        // does not run backwards.
        const double f = std::max(0.0, static_cast<double>(freqAt(static_cast<double>(i) / n)));
        const double dt = f / rate;
        out[i] = static_cast<float>(amplitude * Periodic(wave, phase, dt));
        // Wrapping each step keeps the phase small, so long sounds do not lose precision.
        phase = Wrap(phase + dt);
    }
    return out;
}

}  // namespace

size_t Synth::SampleCount(float seconds, int sampleRate) {
    // Zero, negative and NaN durations all give an empty sound. Otherwise the count is rounded:
    // 0.0001 s at 44100 Hz is 4.41, so 4 samples.
    if (!(seconds > 0.0f)) return 0;
    return static_cast<size_t>(std::llround(static_cast<double>(seconds) * Rate(sampleRate)));
}

float Synth::NoteFrequency(int midiNote) {
    // Twelve semitones double the frequency: note 81 is 12 above 69 and gives 880 Hz, note 57
    // gives 220 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

float Synth::Transpose(float frequency, float semitones) {
    return frequency * std::pow(2.0f, semitones / 12.0f);
}

std::vector<float> Synth::Silence(float seconds, int sampleRate) {
    return std::vector<float>(SampleCount(seconds, sampleRate), 0.0f);
}

std::vector<float> Synth::Tone(Waveform wave, float frequency, float seconds, float amplitude,
                               int sampleRate, uint32_t seed) {
    return Oscillate(wave, seconds, amplitude, sampleRate, seed,
                     [frequency](double) { return frequency; });
}

std::vector<float> Synth::Sweep(Waveform wave, float fromHz, float toHz, float seconds,
                                float amplitude, SweepCurve curve, int sampleRate) {
    // The exponential curve needs a ratio of two positive frequencies; otherwise the sweep falls
    // back to linear. From 200 to 800 Hz the halfway point is 400 Hz exponentially and 500 Hz
    // linearly.
    const bool exponential = curve == SweepCurve::Exponential && fromHz > 0.0f && toHz > 0.0f;
    return Oscillate(wave, seconds, amplitude, sampleRate, 1, [=](double t) {
        if (exponential) return fromHz * std::pow(toHz / fromHz, static_cast<float>(t));
        return fromHz + (toHz - fromHz) * static_cast<float>(t);
    });
}

std::vector<float> Synth::Noise(Waveform color, float seconds, float amplitude, uint32_t seed,
                                int sampleRate) {
    std::vector<float> out(SampleCount(seconds, sampleRate));
    Rng rng(seed);
    // Any waveform other than PinkNoise yields white noise here.
    if (color != Waveform::PinkNoise) {
        for (float& s : out) s = amplitude * rng.Next();
        return out;
    }
    // Pink: white noise through a bank of leaky integrators (Paul Kellet's refined filter),
    // then scaled to the amplitude.
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    for (float& s : out) {
        const float w = rng.Next();
        b0 = 0.99886f * b0 + w * 0.0555179f;
        b1 = 0.99332f * b1 + w * 0.0750759f;
        b2 = 0.96900f * b2 + w * 0.1538520f;
        b3 = 0.86650f * b3 + w * 0.3104856f;
        b4 = 0.55000f * b4 + w * 0.5329522f;
        b5 = -0.7616f * b5 - w * 0.0168980f;
        s = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362f;
        // Updated after the sum on purpose: the next sample uses it as a one-sample delay.
        b6 = w * 0.115926f;
    }
    // The filter's output level is not bounded by the amplitude, so the finished buffer is scaled
    // to make its peak match. This needs the whole buffer, and abs keeps a negative amplitude from
    // flipping the sign.
    Normalize(out, std::abs(amplitude));
    return out;
}

std::vector<float> Synth::Chord(Waveform wave, const std::vector<float>& frequencies, float seconds,
                                float amplitude, int sampleRate) {
    std::vector<float> out(SampleCount(seconds, sampleRate), 0.0f);
    if (frequencies.empty()) return out;
    // Sharing the amplitude leaves room for peaks that coincide: four tones at 0.8 get 0.2 each.
    const float each = amplitude / static_cast<float>(frequencies.size());
    // Each entry gets its own seed, so noise waveforms do not stack identical samples.
    uint32_t seed = 1;
    for (float f : frequencies)
        MixInto(out, Tone(wave, f, seconds, each, sampleRate, seed++), 0.0f, 1.0f, sampleRate);
    return out;
}

std::vector<float> Synth::Arpeggio(Waveform wave, const std::vector<float>& frequencies,
                                   float noteSeconds, const Envelope& envelope, float amplitude,
                                   int sampleRate) {
    std::vector<float> out;
    const size_t noteSamples = SampleCount(noteSeconds, sampleRate);
    out.reserve(noteSamples * frequencies.size());
    uint32_t seed = 1;
    for (float f : frequencies) {
        std::vector<float> note = Tone(wave, f, noteSeconds, amplitude, sampleRate, seed++);
        // Applied before appending, so each note has its own attack and release within
        // noteSeconds.
        ApplyEnvelope(note, envelope, sampleRate);
        out.insert(out.end(), note.begin(), note.end());
    }
    return out;
}

void Synth::ApplyEnvelope(std::vector<float>& samples, const Envelope& envelope, int sampleRate) {
    if (samples.empty()) return;
    const double rate = Rate(sampleRate);
    // Measured to the last sample rather than one past it, so a release ends exactly at level 0.
    const double total = static_cast<double>(samples.size() - 1) / rate;
    double a = std::max(0.0f, envelope.attack), d = std::max(0.0f, envelope.decay);
    double r = std::max(0.0f, envelope.release);
    const double s = std::clamp(envelope.sustain, 0.0f, 1.0f);
    // Example: 0.2 + 0.2 + 0.4 s on a 0.4 s sound gives k = 0.5, hence 0.1, 0.1 and 0.2 s. A
    // single sample has total 0, which shrinks all times to 0 and leaves the sustain level.
    if (a + d + r > total && a + d + r > 0.0) {
        const double k = total / (a + d + r);
        a *= k;
        d *= k;
        r *= k;
    }
    const double releaseAt = total - r;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double level;
        if (t < a)
            level = t / a;
        else if (t < a + d)
            level = 1.0 - (1.0 - s) * (t - a) / d;
        else
            level = s;
        // The release multiplies the current level instead of replacing it, so it fades without a
        // step: halfway through, a sustain of 0.5 becomes 0.25.
        if (r > 0.0 && t > releaseAt) level *= std::max(0.0, (total - t) / r);
        samples[i] = static_cast<float>(samples[i] * level);
    }
}

void Synth::MixInto(std::vector<float>& dst, const std::vector<float>& src, float offsetSeconds,
                    float gain, int sampleRate) {
    const size_t offset = SampleCount(offsetSeconds, sampleRate);
    // dst only ever grows, and the gap before a late offset is filled with silence. Offsets of
    // zero or less start at the first sample.
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

std::vector<float> Synth::Mix(const std::vector<float>& a, const std::vector<float>& b) {
    std::vector<float> out = a;
    // The shorter input counts as padded with silence. The sum is not scaled, so it can exceed the
    // peaks of both inputs.
    if (out.size() < b.size()) out.resize(b.size(), 0.0f);
    for (size_t i = 0; i < b.size(); ++i) out[i] += b[i];
    return out;
}

std::vector<float> Synth::Concat(const std::vector<float>& a, const std::vector<float>& b) {
    std::vector<float> out;
    out.reserve(a.size() + b.size());
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

void Synth::Gain(std::vector<float>& samples, float gain) {
    for (float& s : samples) s *= gain;
}

void Synth::Normalize(std::vector<float>& samples, float peak) {
    const float p = Peak(samples);
    if (p <= 0.0f) return;
    Gain(samples, peak / p);
}

void Synth::LowPass(std::vector<float>& samples, float cutoffHz, int sampleRate) {
    // A cutoff of 0 leaves the samples as they are, which SynthRecipe::Render relies on for
    // recipes without a filter.
    if (!(cutoffHz > 0.0f)) return;
    // Alpha is the share of the remaining difference covered per sample: 1000 Hz at 44100 Hz gives
    // about 0.133. Higher cutoffs bring it closer to 1, so the output follows the input more
    // tightly.
    const double alpha = 1.0 - std::exp(-kTwoPi * cutoffHz / Rate(sampleRate));
    double y = 0.0;
    for (float& s : samples) {
        y += alpha * (s - y);
        s = static_cast<float>(y);
    }
}

float Synth::Peak(const std::vector<float>& samples) {
    float p = 0.0f;
    for (float s : samples) p = std::max(p, std::abs(s));
    return p;
}

float Synth::Rms(const std::vector<float>& samples) {
    if (samples.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

std::shared_ptr<AudioClip> Synth::ToClip(std::string name, std::vector<float> samples,
                                         int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
}

}  // namespace sw
