/*
 * Measures audio cost in two benchmarks: a whole engine frame with 64 looping sources playing, and
 * the rendering of a four-voice recipe. The frame benchmark reads the process-wide allocation
 * counter just before and after its loop, so building the sources stays out of the allocs/frame
 * figure.
 */
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SynthRecipe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// A frame with 64 sources sounding (headless clocks); reported per frame.
void BM_AudioFrame64Voices(benchmark::State& state) {
    sw::Engine engine;
    auto clip = sw::Synth::ToClip("Loop", sw::Synth::Tone(sw::Waveform::Sine, 440, 1.0f));
    for (int i = 0; i < 64; ++i) {
        auto* s = sw::GameObject::Create("S")->AddComponent<sw::AudioSource>();
        s->SetClip(clip);
        s->SetLoop(true);
        s->Play();
    }
    // One untimed frame runs before the count is read, so first-frame work is not spread over the
    // measured frames.
    engine.Step(1.0f / 60.0f);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                     static_cast<double>(state.iterations());
}
BENCHMARK(BM_AudioFrame64Voices);

// Synthesising a half-second jingle of four voices (done once per clip at start-up).
void BM_SynthJingle(benchmark::State& state) {
    sw::SynthRecipe r;
    r.peak = 0.8f;
    r.lowPass = 8000.0f;
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
        sw::SynthVoice v;
        v.wave = sw::Waveform::Square;
        v.frequency = notes[i];
        // Voices start 0.1 s apart but last 0.2 s, so neighbours overlap: the last one starts at
        // 0.3 and ends at 0.5 s.
        v.start = 0.1f * static_cast<float>(i);
        v.duration = 0.2f;
        r.voices.push_back(v);
    }
    for (auto _ : state) benchmark::DoNotOptimize(r.Render());
}
BENCHMARK(BM_SynthJingle);

}  // namespace
