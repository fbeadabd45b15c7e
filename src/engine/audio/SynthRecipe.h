#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/content/Reflection.h"

namespace sw {

// One voice of a recipe: a tone (optionally sweeping to endFrequency) or noise, placed at
// `start`, shaped by the envelope.
struct SynthVoice {
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f;
    float endFrequency = 0.0f;  // 0: no sweep
    float start = 0.0f;
    float duration = 0.2f;
    float volume = 1.0f;
    Envelope envelope;
    int seed = 1;  // noise

    static void Reflect(Fields<SynthVoice>& f) {
        f.Field("wave", &SynthVoice::wave)
            .Field("frequency", &SynthVoice::frequency)
            .Field("endFrequency", &SynthVoice::endFrequency)
            .Field("start", &SynthVoice::start)
            .Field("duration", &SynthVoice::duration)
            .Field("volume", &SynthVoice::volume)
            .Field("envelope", &SynthVoice::envelope)
            .Field("seed", &SynthVoice::seed);
    }
};

// A sound described as data (audio/<Name>.json), synthesised when first used:
//   {"sampleRate": 44100, "peak": 0.8, "lowPass": 6000,
//    "voices": [{"wave": "square", "frequency": 660, "endFrequency": 990, "duration": 0.12,
//                "envelope": {"attack": 0.005, "decay": 0.04, "sustain": 0.5, "release": 0.05}}]}
struct SynthRecipe {
    static constexpr float kMaxSeconds = 60.0f;

    int sampleRate = AudioClip::kDefaultSampleRate;
    float peak = 0.0f;     // normalise to this peak; 0 keeps the voices' own levels
    float lowPass = 0.0f;  // cutoff in Hz; 0 for none
    std::vector<SynthVoice> voices;

    static void Reflect(Fields<SynthRecipe>& f) {
        f.Field("sampleRate", &SynthRecipe::sampleRate)
            .Field("peak", &SynthRecipe::peak)
            .Field("lowPass", &SynthRecipe::lowPass)
            .Field("voices", &SynthRecipe::voices);
    }

    // False with the reason (and the voice index) for values that cannot make a sound.
    bool Validate(std::string& why) const;
    std::vector<float> Render() const;
    std::shared_ptr<AudioClip> Build(std::string name) const;
};

template <>
struct JsonReader<SynthRecipe> {
    static void Read(SynthRecipe& out, const Json& j, ReadContext& ctx);
};

}  // namespace sw
