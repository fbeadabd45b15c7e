#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/content/Reflection.h"

namespace sw {

// A mono sound held as float samples in [-1, 1] at 44.1 or 48 kHz. Clips are made by code
// (see Synth) or from synth recipes; they never change once made. A deferred clip knows its
// length up front and makes its samples the first time they are read, so a run that only
// times sounds (headless) never synthesises them.
class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;
    static bool IsSupportedSampleRate(int rate) { return rate == 44100 || rate == 48000; }

    // An unsupported sample rate logs an error and falls back to 44.1 kHz.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);
    // `make` builds the clip on first read of the samples; what it builds must have `samples`
    // samples at `sampleRate` (else it is cut or padded with silence, and an error logged).
    static std::shared_ptr<AudioClip> Deferred(std::string name, size_t samples, int sampleRate,
                                               std::function<std::shared_ptr<AudioClip>()> make);
    static std::shared_ptr<AudioClip> FromInt16(std::string name,
                                                const std::vector<int16_t>& samples,
                                                int sampleRate = kDefaultSampleRate);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return 1; }
    // Samples per channel.
    size_t samples() const { return count_; }
    // Seconds.
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const {
        return static_cast<double>(count_) / static_cast<double>(sampleRate_);
    }
    const std::vector<float>& data() const {
        if (make_) std::call_once(made_, [this] { Make(); });
        return data_;
    }
    // Whether the samples exist yet (a deferred clip not read so far has none).
    bool made() const { return !make_ || data_.size() == count_; }
    // Clamped to [-1, 1] and scaled to the 16-bit range (what the mixer backend plays).
    std::vector<int16_t> ToInt16() const;

private:
    void Make() const;

    std::string name_;
    mutable std::vector<float> data_;
    size_t count_ = 0;
    int sampleRate_;
    std::function<std::shared_ptr<AudioClip>()> make_;
    mutable std::once_flag made_;
};

// Clip fields in content files name a clip (see AudioClipLibrary); null for none.
template <>
struct JsonReader<std::shared_ptr<const AudioClip>> {
    static void Read(std::shared_ptr<const AudioClip>& out, const Json& j, ReadContext& ctx);
};

}  // namespace sw
