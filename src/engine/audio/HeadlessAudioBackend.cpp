/*
 * Keeps the clock of each voice without producing sound. Voices live in a slot vector that grows
 * when no freed slot is available; Start fills a slot and returns an id made of slot and
 * generation. The per-voice calls resolve that id through Find, so an id whose voice has ended is
 * ignored or reads as inactive. Update moves the clocks and ends finished voices through Stop,
 * which hands the slot back to free_ for a later Start.
 */
#include "engine/audio/HeadlessAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {
// Ids hold the slot (+1, so 0 stays "none") in the low half and its generation above.
IAudioBackend::VoiceId MakeId(uint32_t slot, uint32_t generation) {
    // Slot 2 in generation 1 becomes 0x100000003: generation 1 above, slot + 1 = 3 below.
    return (static_cast<uint64_t>(generation) << 32) | (static_cast<uint64_t>(slot) + 1);
}
}  // namespace

const HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(VoiceId voice) const {
    const uint64_t low = voice & 0xffffffffu;
    if (low == 0 || low > voices_.size()) return nullptr;
    const Voice& v = voices_[low - 1];
    return v.active && v.generation == static_cast<uint32_t>(voice >> 32) ? &v : nullptr;
}

HeadlessAudioBackend::Voice* HeadlessAudioBackend::Get(VoiceId voice) {
    return const_cast<Voice*>(Find(voice));
}

IAudioBackend::VoiceId HeadlessAudioBackend::Start(std::shared_ptr<const AudioClip> clip,
                                                   const VoiceParams& params) {
    if (!clip) return 0;
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(voices_.size());
        voices_.emplace_back();
        // free_ holds a slot at most once, so it never needs more room than voices_ has entries.
        free_.reserve(voices_.size());  // ending voices then never allocate mid-frame
    }
    Voice& v = voices_[slot];
    const double length = clip->lengthSeconds();
    v.clip = std::move(clip);
    // std::clamp needs its lower bound to be no greater than the upper one, so clips without a
    // positive length skip it.
    v.time = length > 0.0 ? std::clamp(params.startTime, 0.0, length) : 0.0;
    v.volume = params.volume;
    v.pitch = params.pitch;
    v.loop = params.loop;
    v.paused = false;
    v.active = true;
    // Changing the generation on reuse makes ids from the slot's earlier voice fail the comparison
    // in Find.
    ++v.generation;
    ++started_;
    return MakeId(slot, v.generation);
}

void HeadlessAudioBackend::Stop(VoiceId voice) {
    Voice* v = Get(voice);
    if (!v) return;
    v->active = false;
    v->clip.reset();
    free_.push_back(static_cast<uint32_t>(v - voices_.data()));
}

void HeadlessAudioBackend::StopAll() {
    for (size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].active) Stop(MakeId(static_cast<uint32_t>(i), voices_[i].generation));
}

void HeadlessAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (Voice* v = Get(voice)) v->paused = paused;
}

void HeadlessAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Get(voice)) v->volume = volume;
}

void HeadlessAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Get(voice)) v->pitch = pitch;
}

void HeadlessAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Get(voice)) v->loop = loop;
}

void HeadlessAudioBackend::Seek(VoiceId voice, double seconds) {
    if (Voice* v = Get(voice)) v->time = std::clamp(seconds, 0.0, v->clip->lengthSeconds());
}

bool HeadlessAudioBackend::IsActive(VoiceId voice) const {
    return Find(voice) != nullptr;
}

double HeadlessAudioBackend::Time(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->time : 0.0;
}

int HeadlessAudioBackend::activeVoiceCount() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.active ? 1 : 0;
    return n;
}

void HeadlessAudioBackend::Update(float realDelta) {
    // The negated comparison also turns away NaN, which would otherwise spoil every running clock.
    if (masterPaused_ || !(realDelta > 0.0f)) return;
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (!v.active || v.paused) continue;
        const double length = v.clip->lengthSeconds();
        v.time += static_cast<double>(realDelta) * v.pitch;
        // A clip without length ends even when looping, so the fmod below never divides by zero.
        if (length <= 0.0 || (!v.loop && v.time >= length)) {
            Stop(MakeId(static_cast<uint32_t>(i), v.generation));
        } else if (v.time >= length) {
            // Keeps the overshoot so loops stay in time: with a 2 s clip, 1.9 s plus a 0.5 s step
            // gives 2.4 and wraps to 0.4.
            v.time = std::fmod(v.time, length);
        }
    }
}

}  // namespace sw
