#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Reflection.h"

namespace sw {

// A mono sound held as float samples in [-1, 1] at 44.1 or 48 kHz. Clips are made by code
// (see Synth) or from synth recipes; they never change once made.
class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;
    static bool IsSupportedSampleRate(int rate) { return rate == 44100 || rate == 48000; }

    // An unsupported sample rate logs an error and falls back to 44.1 kHz.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);
    static std::shared_ptr<AudioClip> FromInt16(std::string name,
                                                const std::vector<int16_t>& samples,
                                                int sampleRate = kDefaultSampleRate);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return 1; }
    // Samples per channel.
    size_t samples() const { return data_.size(); }
    // Seconds.
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const {
        return static_cast<double>(data_.size()) / static_cast<double>(sampleRate_);
    }
    const std::vector<float>& data() const { return data_; }
    // Clamped to [-1, 1] and scaled to the 16-bit range (what the mixer backend plays).
    std::vector<int16_t> ToInt16() const;

private:
    std::string name_;
    std::vector<float> data_;
    int sampleRate_;
};

// Clip fields in content files name a clip (see AudioClipLibrary); null for none.
template <>
struct JsonReader<std::shared_ptr<const AudioClip>> {
    static void Read(std::shared_ptr<const AudioClip>& out, const Json& j, ReadContext& ctx);
};

}  // namespace sw
