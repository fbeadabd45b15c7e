/*
 * Mixes the playing voices into interleaved float frames. clock_ decides which voices exist and
 * holds their settings, while each playhead holds the fractional sample where mixing reads next.
 * Start and Seek set a playhead from the clock's time; after that it advances only by the frames
 * mixed. Mix drops playheads whose voice is gone and sums the rest through MixVoice.
 */
#include "engine/sdl/VoiceMixer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sw {

namespace {
// Enough for every sound of a busy moment; more only costs a rare allocation.
constexpr size_t kTypicalVoices = 32;
}  // namespace

// A rate of at least 1 keeps the division in MixVoice valid.
VoiceMixer::VoiceMixer(int outputRate) : outputRate_(std::max(outputRate, 1)) {
    playheads_.reserve(kTypicalVoices);
}

VoiceMixer::Playhead* VoiceMixer::FindPlayhead(VoiceId voice) {
    for (Playhead& p : playheads_)
        if (p.voice == voice) return &p;
    return nullptr;
}

IAudioBackend::VoiceId VoiceMixer::Start(std::shared_ptr<const AudioClip> clip,
                                         const VoiceParams& params) {
    // Playheads of voices that ended while nothing was mixed go first.
    std::erase_if(playheads_, [this](const Playhead& p) { return !clock_.IsActive(p.voice); });
    if (clip) clip->data();
    const VoiceId id = clock_.Start(std::move(clip), params);
    if (const HeadlessAudioBackend::Voice* v = clock_.Find(id))
        playheads_.push_back({id, v->time * v->clip->sampleRate(), false});
    return id;
}

void VoiceMixer::Seek(VoiceId voice, double seconds) {
    clock_.Seek(voice, seconds);
    const HeadlessAudioBackend::Voice* v = clock_.Find(voice);
    Playhead* p = FindPlayhead(voice);
    if (!v || !p) return;
    p->sample = v->time * v->clip->sampleRate();
    p->drained = false;
}

void VoiceMixer::MixVoice(const HeadlessAudioBackend::Voice& v, Playhead& p, float* out,
                          int frames) const {
    const std::vector<float>& data = v.clip->data();
    const auto count = static_cast<double>(data.size());
    if (data.empty() || p.drained) return;
    // Clip samples per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz output steps by 0.5.
    const double step =
        std::max(static_cast<double>(v.pitch), 0.0) * v.clip->sampleRate() / outputRate_;
    const float gain = std::max(v.volume, 0.0f) * std::max(clock_.masterVolume(), 0.0f);
    for (int f = 0; f < frames; ++f) {
        if (p.sample >= count) {
            if (!v.loop) {
                // Keeps the voice silent in later calls until Seek clears the flag or the clock
                // drops the voice.
                p.drained = true;
                return;
            }
            // Keeps the overshoot, so position 10.5 in a 10-sample loop resumes at 0.5.
            p.sample = std::fmod(p.sample, count);
        }
        // Linear interpolation between neighbours; a loop reads across its seam.
        const auto i = static_cast<size_t>(p.sample);
        const float t = static_cast<float>(p.sample - static_cast<double>(i));
        const size_t next = i + 1 < data.size() ? i + 1 : (v.loop ? 0 : i);
        const float s = (data[i] + (data[next] - data[i]) * t) * gain;
        out[f * kChannels] += s;
        out[f * kChannels + 1] += s;
        p.sample += step;
    }
}

void VoiceMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<ptrdiff_t>(frames) * kChannels, 0.0f);
    for (size_t i = 0; i < playheads_.size();) {
        const HeadlessAudioBackend::Voice* v = clock_.Find(playheads_[i].voice);
        if (!v) {  // stopped or ended on the game clock
            // The last playhead fills the gap, and i stays put so that one is examined too.
            playheads_[i] = playheads_.back();
            playheads_.pop_back();
            continue;
        }
        if (!v->paused && !clock_.masterPaused()) MixVoice(*v, playheads_[i], out, frames);
        ++i;
    }
    for (int i = 0; i < frames * kChannels; ++i) {
        const float s = out[i];
        // Clamping would let NaN through, so non-finite sums become silence.
        out[i] = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    }
}

}  // namespace sw
