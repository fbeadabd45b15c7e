#pragma once

#include <algorithm>

namespace sw {

// Which of the browser's animation frames run a game frame at the target rate. A display
// faster than the target skips animation frames; the slack takes the jitter of a display
// exactly at the target rate. A frame that came late lends its lateness to the next (up to
// the slack): a browser whose frames come unevenly (a busy GPU process) may send one early
// after a late one, and skipping that one would double the interval.
class AnimationFramePacer {
public:
    // Whether the animation frame at `nowMs` runs a frame; the first always does.
    bool Take(double nowMs, int fps) {
        if (started_) {
            const double period = 1000.0 / fps;
            const double slack = std::min(3.0, period * 0.2);
            const double owed = nowMs - lastMs_ + lentMs_;
            if (owed < period - slack) return false;
            lentMs_ = std::clamp(owed - period, -slack, slack);
        }
        started_ = true;
        lastMs_ = nowMs;
        return true;
    }

private:
    bool started_ = false;
    double lastMs_ = 0.0;
    // How far the last frame ran past its due time (negative: before it), in ms.
    double lentMs_ = 0.0;
};

}  // namespace sw
