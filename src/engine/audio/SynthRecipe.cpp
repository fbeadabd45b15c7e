/*
 * Turns a sound description into samples. The JSON reader fills a recipe and reports the first
 * problem Validate finds; Render then synthesises each voice, shapes it, mixes it at its start
 * time, and finally filters and levels the whole mix. Build wraps that result in a clip with the
 * recipe's sample rate. Render does not call Validate itself, so recipes assembled in code should
 * be validated first.
 */
#include "engine/audio/SynthRecipe.h"

#include <cmath>

namespace sw {

bool SynthRecipe::Validate(std::string& why) const {
    if (!AudioClip::IsSupportedSampleRate(sampleRate)) {
        why = "\"sampleRate\" must be 44100 or 48000";
        return false;
    }
    // The range checks here are written as negated conditions so that NaN, which fails every
    // comparison, is rejected too.
    if (!(peak >= 0.0f && peak <= 1.0f)) {
        why = "\"peak\" must be 0 to 1";
        return false;
    }
    if (!(lowPass >= 0.0f && std::isfinite(lowPass))) {
        why = "\"lowPass\" must be 0 or a positive frequency";
        return false;
    }
    const float nyquist = 0.5f * static_cast<float>(sampleRate);
    for (size_t i = 0; i < voices.size(); ++i) {
        const SynthVoice& v = voices[i];
        const std::string at = "voice " + std::to_string(i) + ": ";
        const bool noise = v.wave == Waveform::WhiteNoise || v.wave == Waveform::PinkNoise;
        // The end of the voice is limited, not just its length: start 59.5 with duration 1 reaches
        // 60.5 and is refused.
        if (!(v.duration > 0.0f && v.start >= 0.0f && v.start + v.duration <= kMaxSeconds)) {
            why = at + "\"start\" and \"duration\" must place the voice within 0 to 60 seconds";
            return false;
        }
        // Noise ignores both frequencies, so they are checked for tones only. At 44100 Hz the
        // limit is 22050 Hz, above which a tone would alias.
        if (!noise && !(v.frequency > 0.0f && v.frequency < nyquist)) {
            why = at + "\"frequency\" must be above 0 and below half the sample rate";
            return false;
        }
        if (!noise && !(v.endFrequency >= 0.0f && v.endFrequency < nyquist)) {
            why = at + "\"endFrequency\" must be 0 (no sweep) or below half the sample rate";
            return false;
        }
        if (!(v.volume >= 0.0f && std::isfinite(v.volume))) {
            why = at + "\"volume\" must be 0 or more";
            return false;
        }
        const Envelope& e = v.envelope;
        if (!(e.attack >= 0.0f && e.decay >= 0.0f && e.release >= 0.0f && e.sustain >= 0.0f &&
              e.sustain <= 1.0f)) {
            why = at + "envelope times must be 0 or more and \"sustain\" 0 to 1";
            return false;
        }
    }
    return true;
}

std::vector<float> SynthRecipe::Render() const {
    std::vector<float> out;
    for (const SynthVoice& v : voices) {
        std::vector<float> s;
        if (v.wave == Waveform::WhiteNoise || v.wave == Waveform::PinkNoise)
            s = Synth::Noise(v.wave, v.duration, 1.0f, static_cast<uint32_t>(v.seed), sampleRate);
        else if (v.endFrequency > 0.0f)
            s = Synth::Sweep(v.wave, v.frequency, v.endFrequency, v.duration, 1.0f,
                             SweepCurve::Exponential, sampleRate);
        else
            s = Synth::Tone(v.wave, v.frequency, v.duration, 1.0f, sampleRate);
        // Shaped before mixing, because the release is placed against the end of this voice, not
        // of the whole sound. Volume is applied afterwards as the mixing gain.
        Synth::ApplyEnvelope(s, v.envelope, sampleRate);
        Synth::MixInto(out, s, v.start, v.volume, sampleRate);
    }
    // Filtering changes the peak, so it has to come before normalising for the result to reach
    // `peak`.
    Synth::LowPass(out, lowPass, sampleRate);
    if (peak > 0.0f) Synth::Normalize(out, peak);
    return out;
}

std::shared_ptr<AudioClip> SynthRecipe::Build(std::string name) const {
    return std::make_shared<AudioClip>(std::move(name), Render(), sampleRate);
}

void JsonReader<SynthRecipe>::Read(SynthRecipe& out, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) detail::WrongKind(j, "a synth recipe", ctx);
    // Starts from the defaults so that fields absent from the JSON do not keep values from an
    // earlier use of `out`.
    out = SynthRecipe{};
    ReadFieldsInto(&out, FieldsOf<SynthRecipe>(), j, ctx, "a synth recipe", {"comment"});
    std::string why;
    if (!out.Validate(why)) ctx.Fail(why);
}

}  // namespace sw
