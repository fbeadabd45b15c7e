/*
 * Synthesises the game's sound effects, jingles and looping tune from code, so no recorded audio
 * is read here. Small voice helpers build float sample buffers, each clip function mixes several
 * of them at offsets in seconds, and Finish turns the mix into a named clip of a fixed length and
 * peak. The length constants are used twice, by the clip functions and by the table of makers, so
 * that a deferred clip can state its size before its samples exist. At static initialisation a
 * generator for each table entry is registered with the clip library, while RegisterAll is the
 * eager route that synthesises everything at once.
 */
#include "audio/SoundClips.h"

#include <array>
#include <utility>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/Synth.h"

namespace {

using sw::Envelope;
using sw::Synth;
using sw::Waveform;
using Samples = std::vector<float>;

// Every clip fades in and out over this long, so its edges never click.
constexpr Envelope kEdgeFade{0.004f, 0.0f, 1.0f, 0.004f};

// Effects peak a little below full scale; the tune sits under them.
constexpr float kEffectPeak = 0.85f;
constexpr float kClickPeak = 0.7f;
// Shared by the success jingle and DropAll; the failure jingle is normalised to kEffectPeak
// instead.
constexpr float kJinglePeak = 0.9f;
constexpr float kBgmPeak = 0.7f;

float Hz(int midiNote) {
    return Synth::NoteFrequency(midiNote);
}

// Takes the buffer by value and shapes that copy, so callers hand over a temporary or move their
// buffer in.
Samples Shaped(Samples samples, const Envelope& envelope) {
    Synth::ApplyEnvelope(samples, envelope);
    return samples;
}

Samples Voice(Waveform wave, float hz, float seconds, float level, const Envelope& envelope) {
    return Shaped(Synth::Tone(wave, hz, seconds, level), envelope);
}

// The pitch runs from fromHz to toHz over the whole length, so a shorter duration also makes the
// slide steeper.
Samples Glide(Waveform wave, float fromHz, float toHz, float seconds, float level,
              const Envelope& envelope) {
    return Shaped(Synth::Sweep(wave, fromHz, toHz, seconds, level), envelope);
}

// A struck bell: the fundamental with two quiet partials above it.
Samples Chime(float hz, float seconds, float level, const Envelope& envelope) {
    constexpr float kSecondPartial = 0.3f;
    constexpr float kThirdPartial = 0.1f;
    // The partials are mixed in before shaping, so all three share one envelope. Their levels can
    // add up to 1.4 times `level`; that is acceptable in a float buffer because Finish sets the
    // final peak.
    Samples s = Synth::Tone(Waveform::Sine, hz, seconds, level);
    Synth::MixInto(s, Synth::Tone(Waveform::Sine, 2.0f * hz, seconds, level * kSecondPartial));
    Synth::MixInto(s, Synth::Tone(Waveform::Sine, 3.0f * hz, seconds, level * kThirdPartial));
    return Shaped(std::move(s), envelope);
}

// A soft horn: a triangle with a little square for body, optionally drooping in pitch.
Samples Horn(float fromHz, float toHz, float seconds, float level, const Envelope& envelope) {
    constexpr float kSquareBody = 0.25f;
    Samples s = Synth::Sweep(Waveform::Triangle, fromHz, toHz, seconds, level);
    Synth::MixInto(s, Synth::Sweep(Waveform::Square, fromHz, toHz, seconds, level * kSquareBody));
    return Shaped(std::move(s), envelope);
}

// A rounded lead: a triangle with a faint octave above.
Samples Lead(float hz, float seconds, float level, const Envelope& envelope) {
    constexpr float kOctave = 0.2f;
    Samples s = Synth::Tone(Waveform::Triangle, hz, seconds, level);
    Synth::MixInto(s, Synth::Tone(Waveform::Sine, 2.0f * hz, seconds, level * kOctave));
    return Shaped(std::move(s), envelope);
}

Samples Thud(float seconds, float level, uint32_t seed, const Envelope& envelope) {
    return Shaped(Synth::Noise(Waveform::PinkNoise, seconds, level, seed), envelope);
}

// Cuts to the exact length, softens, fades the edges and normalises.
std::shared_ptr<sw::AudioClip> Finish(const char* name, Samples samples, float seconds, float peak,
                                      float lowPassHz = 0.0f) {
    // The order matters. Resizing first puts the fades at the clip's real ends, whether the mix
    // was cut or padded with silence. Normalising comes last because the filter and the fades both
    // change the peak. It also means that the levels inside a clip only set the balance between
    // its voices, not its loudness.
    samples.resize(Synth::SampleCount(seconds), 0.0f);
    Synth::LowPass(samples, lowPassHz);
    Synth::ApplyEnvelope(samples, kEdgeFade);
    Synth::Normalize(samples, peak);
    return Synth::ToClip(name, std::move(samples));
}

// Each clip's length, seconds (a deferred clip is timed by it before it is made).
constexpr float kClickSeconds = 0.06f;
constexpr float kGoodFoodSeconds = 0.34f;
constexpr float kBadFoodSeconds = 0.28f;
constexpr float kDropFoodSeconds = 0.2f;
constexpr float kDropAllSeconds = 0.55f;
constexpr float kSuccessSeconds = 1.1f;
constexpr float kFailureSeconds = 1.2f;

// The tune: 96 beats a minute, four bars of four beats.
constexpr float kBeatSeconds = 60.0f / 96.0f;
constexpr int kBeatsPerBar = 4;
// Also the row count of kBassline and kChords. Raising it without adding rows compiles, but the
// new rows are filled with zeros and would play as note 0. The melody has to be extended by hand
// too.
constexpr int kBars = 4;
// 0.625 s a beat times 16 beats gives a loop of 10 s.
constexpr float kLoopSeconds = kBeatSeconds * kBeatsPerBar * kBars;
// Each note lets go this much before the next beat, so repeated notes stay articulate.
constexpr float kNoteGap = 0.02f;

// `beat` is the start counted from the beginning of the tune, not of the bar, and `beats` is the
// length; both are in beats and may be fractions.
struct Note {
    float beat;
    float beats;
    int midi;
};

// Four bars over C, Am, F and G; the last G leads back to the first E.
constexpr std::array<Note, 18> kMelody{{
    {0.0f, 1.0f, 76},
    {1.0f, 1.0f, 79},
    {2.0f, 0.5f, 81},
    {2.5f, 0.5f, 79},
    {3.0f, 1.0f, 76},
    {4.0f, 1.0f, 72},
    {5.0f, 1.0f, 76},
    {6.0f, 0.5f, 74},
    {6.5f, 0.5f, 72},
    {7.0f, 1.0f, 69},
    {8.0f, 1.0f, 69},
    {9.0f, 1.0f, 72},
    {10.0f, 0.5f, 77},
    {10.5f, 0.5f, 76},
    {11.0f, 1.0f, 72},
    {12.0f, 1.0f, 74},
    {13.0f, 1.0f, 71},
    {14.0f, 2.0f, 67},
}};

// Per bar: the root for two beats, the fifth, the root again.
constexpr std::array<std::array<int, 3>, kBars> kBassline{{
    {48, 55, 48},
    {45, 52, 45},
    {53, 48, 53},
    {43, 50, 43},
}};

// Per bar: the chord plucked on beats two and four.
constexpr std::array<std::array<int, 3>, kBars> kChords{{
    {64, 67, 72},
    {64, 69, 72},
    {65, 69, 72},
    {62, 67, 71},
}};

// One beat gives 0.605 s and half a beat 0.2925 s. The gap is fixed, so a note must be longer than
// 0.032 beats for the result to stay positive.
float NoteSeconds(float beats) {
    return beats * kBeatSeconds - kNoteGap;
}

void MixNote(Samples& into, const Samples& note, float beat) {
    Synth::MixInto(into, note, beat * kBeatSeconds);
}

}  // namespace

std::shared_ptr<sw::AudioClip> SoundClips::ClickButton() {
    Samples s = Glide(Waveform::Sine, 2200.0f, 1200.0f, 0.05f, 1.0f, {0.001f, 0.02f, 0.25f, 0.02f});
    Synth::MixInto(
        s, Voice(Waveform::Triangle, 3300.0f, 0.012f, 0.35f, {0.0005f, 0.005f, 0.3f, 0.005f}));
    return Finish(kClickButton, std::move(s), kClickSeconds, kClickPeak);
}

std::shared_ptr<sw::AudioClip> SoundClips::GetGoodFood() {
    Samples s = Chime(Hz(81), 0.11f, 0.8f, {0.003f, 0.08f, 0.15f, 0.02f});
    // The second note, seven semitones higher, enters 0.02 s before the first ends. It runs from
    // 0.09 s to 0.34 s, exactly the clip's length, so a later start or a longer note would lose
    // its tail in Finish.
    Synth::MixInto(s, Chime(Hz(88), 0.25f, 1.0f, {0.003f, 0.17f, 0.1f, 0.06f}), 0.09f);
    return Finish(kGetGoodFood, std::move(s), kGoodFoodSeconds, kEffectPeak);
}

std::shared_ptr<sw::AudioClip> SoundClips::GetBadFood() {
    constexpr float kFromHz = 300.0f, kToHz = 130.0f, kSeconds = 0.26f;
    // A second, slightly sharp voice beats against the first: the buzz.
    constexpr float kDetune = 1.015f;
    constexpr Envelope kShape{0.004f, 0.15f, 0.5f, 0.06f};
    // Both ends of the second glide are scaled by the same ratio, so the beating slows as the
    // pitch falls: the voices are 4.5 Hz apart at the start and about 2 Hz at the end.
    Samples s = Glide(Waveform::Square, kFromHz, kToHz, kSeconds, 0.6f, kShape);
    Synth::MixInto(
        s, Glide(Waveform::Saw, kFromHz * kDetune, kToHz * kDetune, kSeconds, 0.5f, kShape));
    return Finish(kGetBadFood, std::move(s), kBadFoodSeconds, kEffectPeak, 1600.0f);
}

std::shared_ptr<sw::AudioClip> SoundClips::DropFood() {
    Samples s = Glide(Waveform::Sine, 640.0f, 170.0f, 0.18f, 1.0f, {0.002f, 0.1f, 0.3f, 0.05f});
    Synth::MixInto(s, Thud(0.05f, 0.3f, 7, {0.001f, 0.03f, 0.2f, 0.015f}));
    return Finish(kDropFood, std::move(s), kDropFoodSeconds, kEffectPeak, 2500.0f);
}

std::shared_ptr<sw::AudioClip> SoundClips::DropAll() {
    constexpr Envelope kPlop{0.002f, 0.09f, 0.3f, 0.05f};
    // The noise lies under three falling plops, each lower than the one before, that start at 0,
    // 0.11 and 0.22 s. The last ends at 0.52 s, which leaves 0.03 s of the clip spare.
    Samples s = Thud(0.45f, 0.35f, 11, {0.02f, 0.15f, 0.4f, 0.2f});
    Synth::MixInto(s, Glide(Waveform::Sine, 720.0f, 300.0f, 0.16f, 1.0f, kPlop));
    Synth::MixInto(s, Glide(Waveform::Sine, 560.0f, 220.0f, 0.16f, 0.9f, kPlop), 0.11f);
    Synth::MixInto(
        s, Glide(Waveform::Sine, 430.0f, 140.0f, 0.3f, 0.85f, {0.002f, 0.15f, 0.3f, 0.1f}), 0.22f);
    return Finish(kDropAll, std::move(s), kDropAllSeconds, kJinglePeak, 2200.0f);
}

std::shared_ptr<sw::AudioClip> SoundClips::JingleSuccess() {
    constexpr float kStep = 0.1f;
    constexpr Envelope kShort{0.004f, 0.06f, 0.5f, 0.04f};
    constexpr Envelope kHeld{0.004f, 0.3f, 0.4f, 0.35f};
    // Starts empty, so the jingle depends on MixInto extending the buffer as each note is added.
    Samples s;
    const std::array<int, 3> rising{72, 76, 79};
    for (size_t i = 0; i < rising.size(); ++i)
        Synth::MixInto(s, Lead(Hz(rising[i]), 0.14f, 0.8f, kShort), kStep * static_cast<float>(i));
    // The held note and its chord enter one step after the third rising note, at 0.3 s. Both last
    // 0.8 s and so end exactly at kSuccessSeconds; a change to kStep or to the number of notes
    // needs that constant changed too.
    const float top = kStep * static_cast<float>(rising.size());
    Synth::MixInto(s, Lead(Hz(84), 0.8f, 1.0f, kHeld), top);
    Synth::MixInto(s,
                   Shaped(Synth::Chord(Waveform::Sine, {Hz(60), Hz(64), Hz(67)}, 0.8f, 0.35f),
                          {0.02f, 0.3f, 0.5f, 0.35f}),
                   top);
    return Finish(kJingleSuccess, std::move(s), kSuccessSeconds, kJinglePeak);
}

std::shared_ptr<sw::AudioClip> SoundClips::JingleFailure() {
    constexpr float kStep = 0.22f;
    constexpr Envelope kShort{0.01f, 0.05f, 0.8f, 0.05f};
    Samples s;
    const std::array<int, 3> falling{67, 63, 62};
    for (size_t i = 0; i < falling.size(); ++i) {
        const float hz = Hz(falling[i]);
        // Equal start and end pitches keep these three notes steady. Each lasts 0.2 s of a 0.22 s
        // step, which leaves a short silence between them; the final note starts at 0.66 s and
        // fills the clip to 1.2 s.
        Synth::MixInto(s, Horn(hz, hz, 0.2f, 0.9f, kShort), kStep * static_cast<float>(i));
    }
    // The last note sags a semitone as it dies away.
    Synth::MixInto(s, Horn(Hz(60), Hz(59), 0.54f, 1.0f, {0.01f, 0.1f, 0.7f, 0.3f}),
                   kStep * static_cast<float>(falling.size()));
    return Finish(kJingleFailure, std::move(s), kFailureSeconds, kEffectPeak, 2200.0f);
}

std::shared_ptr<sw::AudioClip> SoundClips::BgmMain() {
    constexpr Envelope kLeadShape{0.015f, 0.15f, 0.55f, 0.08f};
    constexpr Envelope kBassShape{0.01f, 0.2f, 0.6f, 0.08f};
    constexpr Envelope kPluck{0.005f, 0.25f, 0.0f, 0.05f};
    // The buffer has the full loop length from the start, and no note runs past it: the last
    // melody and bass notes both end at 9.98 s. Finish therefore cuts nothing, and the loop point
    // falls in the gap after them.
    Samples s = Synth::Silence(kLoopSeconds);
    for (const Note& n : kMelody)
        MixNote(s, Lead(Hz(n.midi), NoteSeconds(n.beats), 0.5f, kLeadShape), n.beat);
    for (int bar = 0; bar < kBars; ++bar) {
        // The bar's first beat within the whole tune: bar 1 starts at beat 4, which is 2.5 s in.
        const float first = static_cast<float>(bar * kBeatsPerBar);
        const auto& bass = kBassline[static_cast<size_t>(bar)];
        MixNote(s, Voice(Waveform::Triangle, Hz(bass[0]), NoteSeconds(2.0f), 0.45f, kBassShape),
                first);
        MixNote(s, Voice(Waveform::Triangle, Hz(bass[1]), NoteSeconds(1.0f), 0.45f, kBassShape),
                first + 2.0f);
        MixNote(s, Voice(Waveform::Triangle, Hz(bass[2]), NoteSeconds(1.0f), 0.45f, kBassShape),
                first + 3.0f);
        const auto& chord = kChords[static_cast<size_t>(bar)];
        // Made once per bar and mixed in twice, since MixNote leaves the note unchanged. It lasts
        // 0.6 of a beat, 0.355 s, and its envelope sustains at zero, so the chord dies away
        // instead of being held.
        const Samples pluck =
            Shaped(Synth::Chord(Waveform::Sine, {Hz(chord[0]), Hz(chord[1]), Hz(chord[2])},
                                NoteSeconds(0.6f), 0.36f),
                   kPluck);
        MixNote(s, pluck, first + 1.0f);
        MixNote(s, pluck, first + 3.0f);
    }
    return Finish(kBgmMain, std::move(s), kLoopSeconds, kBgmPeak, 5000.0f);
}

// Synthesises all eight clips on every call. It lists the same functions as Makers(), so a new
// clip has to be added to both.
std::vector<std::shared_ptr<sw::AudioClip>> SoundClips::All() {
    return {ClickButton(), GetGoodFood(),   GetBadFood(),    DropFood(),
            DropAll(),     JingleSuccess(), JingleFailure(), BgmMain()};
}

// A function-local static, so the table is built on first use and is ready for the registration
// below, which runs during static initialisation.
const std::array<SoundClips::Maker, 8>& SoundClips::Makers() {
    static const std::array<Maker, 8> makers{{
        {kClickButton, kClickSeconds, &ClickButton},
        {kGetGoodFood, kGoodFoodSeconds, &GetGoodFood},
        {kGetBadFood, kBadFoodSeconds, &GetBadFood},
        {kDropFood, kDropFoodSeconds, &DropFood},
        {kDropAll, kDropAllSeconds, &DropAll},
        {kJingleSuccess, kSuccessSeconds, &JingleSuccess},
        {kJingleFailure, kFailureSeconds, &JingleFailure},
        {kBgmMain, kLoopSeconds, &BgmMain},
    }};
    return makers;
}

void SoundClips::RegisterAll() {
    for (auto& clip : All()) sw::AudioClipLibrary::Register(std::move(clip));
}

namespace {
// Content files name these clips; loading one gives a deferred clip of its length, and its
// samples are synthesised the first time they are played.
[[maybe_unused]] const bool g_registered = [] {
    // The lambda captures `m` by value, so each generator keeps its own copy of the table entry.
    for (const SoundClips::Maker& m : SoundClips::Makers())
        sw::AudioClipLibrary::RegisterGenerator(m.name, [m] {
            // The size comes from the same constant and the same SampleCount call that Finish
            // uses, so the length announced here matches the samples that `make` later delivers. A
            // maker finished with a different length would break that.
            return sw::AudioClip::Deferred(m.name, Synth::SampleCount(m.seconds),
                                           Synth::kSampleRate, m.make);
        });
    return true;
}();
}  // namespace
