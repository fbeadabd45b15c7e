/*
 * Ends each frame by measuring the time since the previous one and, when pacing, first waiting for
 * a deadline that advances one period at a time. While the display is trusted to pace, EndFrame
 * counts consecutive short frames and takes over once there are enough.
 */
#include "engine/sdl/FramePacer.h"

#include <thread>

#include "engine/core/Log.h"

namespace sw {

namespace {
// Sleeps overshoot by up to a scheduler tick; the rest of the wait is yielded.
constexpr auto kSpinMargin = std::chrono::microseconds(1500);
constexpr int kDefaultFps = 60;
}  // namespace

FramePacer::FramePacer(int targetFps) : targetFps_(0), last_(Clock::now()), deadline_(last_) {
    SetTargetFps(targetFps);
}

void FramePacer::SetTargetFps(int fps) {
    targetFps_ = fps > 0 ? fps : kDefaultFps;
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0) /
                                                          targetFps_);
}

void FramePacer::SetDisplayPaced(bool displayPaced) {
    pacing_ = !displayPaced;
    // Clears the evidence and restarts the schedule, so detection begins again for the new mode.
    fastFrames_ = 0;
    deadline_ = Clock::now();
}

double FramePacer::EndFrame() {
    Clock::time_point now = Clock::now();
    if (unpaced_) {
        const double seconds = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return seconds;
    }
    if (!pacing_) {
        // At 60 fps this counts frames under about 8.3 ms; one longer frame resets the run.
        if (now - last_ < period_ / 2) {
            if (++fastFrames_ >= kFastFramesBeforePacing) {
                Log::Info("Frame pacing: swaps do not wait for the display; pacing frames");
                pacing_ = true;
                deadline_ = now;
            }
        } else {
            fastFrames_ = 0;
        }
    }
    if (pacing_) {
        // Stepping from the old deadline, not from now, stops small delays adding up: at 60 fps, a
        // frame ending 10 ms past it waits only 6.7 ms.
        deadline_ += period_;
        // After a stall, start a fresh schedule rather than rushing to catch up.
        if (deadline_ < now - period_) deadline_ = now;
        if (deadline_ - now > kSpinMargin)
            std::this_thread::sleep_for(deadline_ - now - kSpinMargin);
        while (Clock::now() < deadline_) std::this_thread::yield();
        // Read again so the returned time includes the wait.
        now = Clock::now();
    }
    const double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
}

}  // namespace sw
