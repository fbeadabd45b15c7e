/*
 * Holds a clip's float samples, given at construction or made later by a stored function, and
 * converts them from and to 16-bit integers. A deferred clip knows its sample count and rate from
 * the start; Make fits whatever the function returns to that count. The JSON reader turns a clip
 * name into a shared clip through the library.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Log.h"

namespace sw {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), data_(std::move(samples)), sampleRate_(sampleRate) {
    count_ = data_.size();
    if (!IsSupportedSampleRate(sampleRate_)) {
        Log::Error("Audio clip \"" + name_ + "\": unsupported sample rate " +
                   std::to_string(sampleRate_) + ", using 44100");
        sampleRate_ = kDefaultSampleRate;
    }
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, size_t samples, int sampleRate,
                                               std::function<std::shared_ptr<AudioClip>()> make) {
    auto clip = std::make_shared<AudioClip>(std::move(name), std::vector<float>{}, sampleRate);
    // The constructor counted an empty vector, so the promised length must be set afterwards.
    clip->count_ = samples;
    clip->make_ = std::move(make);
    return clip;
}

void AudioClip::Make() const {
    std::shared_ptr<AudioClip> made = make_ ? make_() : nullptr;
    if (made) {
        if (made->sampleRate_ != sampleRate_ || made->data().size() != count_)
            Log::Error("Audio clip \"" + name_ + "\": made " + std::to_string(made->samples()) +
                       " samples at " + std::to_string(made->sampleRate_) + " Hz, expected " +
                       std::to_string(count_) + " at " + std::to_string(sampleRate_));
        // The buffer is moved only when nobody else holds the made clip; otherwise it is copied,
        // leaving the other holder's samples intact.
        if (made.use_count() == 1 && made->data_.size() == made->count_)
            data_ = std::move(made->data_);
        else
            data_ = made->data();
    }
    // Also reached without a result: a promised 1000 samples with 900 made gains 100 zeros, and a
    // longer result is cut.
    data_.resize(count_, 0.0f);
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name,
                                                const std::vector<int16_t>& samples,
                                                int sampleRate) {
    std::vector<float> f(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) f[i] = static_cast<float>(samples[i]) / 32768.0f;
    return std::make_shared<AudioClip>(std::move(name), std::move(f), sampleRate);
}

std::vector<int16_t> AudioClip::ToInt16() const {
    data();
    std::vector<int16_t> out(data_.size());
    for (size_t i = 0; i < data_.size(); ++i) {
        // NaN and infinities become silence. Scaling by 32767 keeps 1.0 in range, so -32768 read
        // by FromInt16 comes back as -32767.
        const float v = std::isfinite(data_[i]) ? std::clamp(data_[i], -1.0f, 1.0f) : 0.0f;
        out[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    return out;
}

void JsonReader<std::shared_ptr<const AudioClip>>::Read(std::shared_ptr<const AudioClip>& out,
                                                        const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) detail::WrongKind(j, "an audio clip name or null", ctx);
    const std::string name = j.get<std::string>();
    try {
        out = AudioClipLibrary::Load(name);
    } catch (const ContentError& e) {
        ctx.Fail("cannot load audio clip \"" + name + "\": " + e.what());
    }
}

}  // namespace sw
