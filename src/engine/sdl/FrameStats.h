#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace sw {

// Frame figures of a windowed run, kept in fixed histograms so recording costs nothing per
// frame: the interval between frames (what the player sees), the work of a frame (stepping,
// drawing, the swap; without the pacer's sleep) and the draw calls.
class FrameStats {
public:
    // Time histogram: 0.1 ms buckets up to one second; longer frames land in the last.
    static constexpr double kBucketSeconds = 0.0001;
    static constexpr int kBuckets = 10000;

    void Record(double intervalSeconds, double workSeconds, int drawCalls);

    int64_t frames() const { return frames_; }
    // Of the recorded frames, in milliseconds; 0 before any.
    double IntervalPercentileMs(double percentile) const;
    double WorkPercentileMs(double percentile) const;
    double meanDrawCalls() const;
    int maxDrawCalls() const { return maxDrawCalls_; }

    // Peak resident memory of the process so far, in MiB.
    static double PeakMemoryMiB();
    // Resident memory of the process now, in MiB; 0 where the system does not say.
    static double ResidentMemoryMiB();
    // Of that, the pages backed by files (code of the libraries and the graphics driver,
    // which the system can drop and read again); the rest is the process's own.
    static double ResidentFileMemoryMiB();
    // Heap bytes malloc has handed out and holds free (over every arena), in MiB; 0 where the
    // C library does not say. Free bytes are resident only where they were once touched.
    static double HeapInUseMiB();
    static double HeapFreeMiB();
    // A short multi-line summary for the console.
    std::string Summary() const;

private:
    using Histogram = std::array<uint32_t, kBuckets>;
    static void Add(Histogram& h, double seconds);
    double Percentile(const Histogram& h, double percentile) const;

    Histogram intervals_{};
    Histogram work_{};
    int64_t frames_ = 0;
    int64_t drawCalls_ = 0;
    int maxDrawCalls_ = 0;
};

}  // namespace sw
