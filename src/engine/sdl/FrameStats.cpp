/*
 * Collects per-frame timings and draw calls, and reads the process's memory figures from the
 * system. Record drops each time into a fixed-size histogram, and the percentile methods walk
 * those counts, so no single frame's time is stored. The memory functions are static and
 * independent of the recorded frames.
 */
#include "engine/sdl/FrameStats.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sw {

void FrameStats::Add(Histogram& h, double seconds) {
    // A 16.75 ms frame goes to bucket 167. The cap is applied while the value is still a double,
    // since converting an oversized double to an integer is undefined. A 3 s stall lands in bucket
    // 9999 and is reported as 999.95 ms.
    const double bucket = std::floor(std::max(seconds, 0.0) / kBucketSeconds);
    h[static_cast<size_t>(std::min(bucket, static_cast<double>(kBuckets - 1)))]++;
}

void FrameStats::Record(double intervalSeconds, double workSeconds, int drawCalls) {
    // Both histograms gain one entry per call, so frames_ is the total for either one in
    // Percentile.
    Add(intervals_, intervalSeconds);
    Add(work_, workSeconds);
    ++frames_;
    drawCalls_ += drawCalls;
    maxDrawCalls_ = std::max(maxDrawCalls_, drawCalls);
}

double FrameStats::Percentile(const Histogram& h, double percentile) const {
    if (frames_ == 0) return 0.0;
    // The smallest bucket that holds at least that share of the frames; its middle.
    const double wanted = std::clamp(percentile, 0.0, 100.0) / 100.0 * static_cast<double>(frames_);
    // With 200 frames, the 99th percentile wants 198: the walk stops at the first bucket where the
    // running count reaches that. If it is bucket 167, the result is 16.75 ms. Requiring seen > 0
    // makes percentile 0 skip the empty leading buckets and give the fastest frame's.
    int64_t seen = 0;
    for (int i = 0; i < kBuckets; ++i) {
        seen += h[static_cast<size_t>(i)];
        if (static_cast<double>(seen) >= wanted && seen > 0)
            return (static_cast<double>(i) + 0.5) * kBucketSeconds * 1000.0;
    }
    return (kBuckets - 0.5) * kBucketSeconds * 1000.0;
}

double FrameStats::IntervalPercentileMs(double percentile) const {
    return Percentile(intervals_, percentile);
}

double FrameStats::WorkPercentileMs(double percentile) const {
    return Percentile(work_, percentile);
}

double FrameStats::meanDrawCalls() const {
    return frames_ == 0 ? 0.0 : static_cast<double>(drawCalls_) / static_cast<double>(frames_);
}

double FrameStats::PeakMemoryMiB() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

namespace {

// statm's second and third fields (resident pages, and those of them backed by files), in
// MiB; 0 where the system does not say.
double StatmMiB(int field) {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0.0;
    long long size = 0, resident = 0, shared = 0;
    const bool read = std::fscanf(statm, "%lld %lld %lld", &size, &resident, &shared) == 3;
    std::fclose(statm);
    if (!read) return 0.0;
    // statm counts pages, so the page size turns them into bytes: 25600 pages of 4096 bytes are
    // 100 MiB.
    return static_cast<double>(field == 1 ? resident : shared) *
           static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

double FrameStats::ResidentMemoryMiB() {
    return StatmMiB(1);
}

double FrameStats::ResidentFileMemoryMiB() {
    return StatmMiB(2);
}

double FrameStats::HeapInUseMiB() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps directly are counted in hblkhd and not in uordblks, so both
    // are needed.
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#else
    return 0.0;
#endif
}

double FrameStats::HeapFreeMiB() {
#if defined(__GLIBC__)
    return static_cast<double>(mallinfo2().fordblks) / (1024.0 * 1024.0);
#else
    return 0.0;
#endif
}

std::string FrameStats::Summary() const {
    char text[512];
    std::snprintf(text, sizeof text,
                  "frames %lld\n"
                  "frame interval ms: median %.1f, p99 %.1f\n"
                  "frame work ms: median %.1f, p99 %.1f\n"
                  "draw calls per frame: mean %.1f, max %d\n"
                  "peak memory MiB: %.1f\n",
                  static_cast<long long>(frames_), IntervalPercentileMs(50),
                  IntervalPercentileMs(99), WorkPercentileMs(50), WorkPercentileMs(99),
                  meanDrawCalls(), maxDrawCalls_, PeakMemoryMiB());
    return text;
}

}  // namespace sw
