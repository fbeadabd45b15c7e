#pragma once

#include <chrono>

namespace sw {

// Measures real frame time and, when the display does not pace swaps (no vsync, or a
// driver that claims vsync and ignores it), sleeps so frames start at the target rate.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Consecutive frames far shorter than the period before vsync is taken as ineffective.
    static constexpr int kFastFramesBeforePacing = 30;

    explicit FramePacer(int targetFps);

    void SetTargetFps(int fps);
    int targetFps() const { return targetFps_; }
    // Whether the pacer sleeps: on without vsync, and once vsync proved ineffective.
    bool pacing() const { return pacing_; }
    void SetDisplayPaced(bool displayPaced);
    // Unpaced, frames run back to back whatever the display does (soaks, benchmarks).
    void SetUnpaced(bool unpaced) { unpaced_ = unpaced; }
    bool unpaced() const { return unpaced_; }

    // Ends a frame: sleeps if pacing (never when unpaced), and returns the seconds since the
    // previous call.
    double EndFrame();

private:
    int targetFps_;
    Clock::duration period_;
    Clock::time_point last_;
    Clock::time_point deadline_;
    bool pacing_ = true;
    bool unpaced_ = false;
    int fastFrames_ = 0;
};

}  // namespace sw
