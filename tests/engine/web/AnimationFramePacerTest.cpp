#include "engine/web/AnimationFramePacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Which animation frames, coming at these intervals (ms) after a first one, run a frame at 60.
std::vector<bool> Taken(const std::vector<double>& intervals) {
    sw::AnimationFramePacer pacer;
    double now = 1000.0;
    EXPECT_TRUE(pacer.Take(now, 60));
    std::vector<bool> taken;
    for (double interval : intervals) taken.push_back(pacer.Take(now += interval, 60));
    return taken;
}

std::vector<double> Repeat(const std::vector<double>& pattern, int times) {
    std::vector<double> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
    return out;
}

std::vector<bool> RepeatBool(const std::vector<bool>& pattern, int times) {
    std::vector<bool> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
    return out;
}

TEST(AnimationFramePacerTest, RunsAtTheTargetRateWhateverTheBrowsersFramesDo) {
    const double f = 1000.0 / 60.0;
    const struct {
        std::string what;
        std::vector<double> intervals;
        std::vector<bool> taken;
    } cases[] = {
        {"a 60 Hz display with jitter", Repeat({f - 2.5, f + 2.5}, 30),
         RepeatBool({true, true}, 30)},
        {"a 120 Hz display", Repeat({f / 2}, 60), RepeatBool({false, true}, 30)},
        // A busy browser sends frames late and then one soon after: all are taken.
        {"uneven frames", Repeat({21.0, 12.5}, 30), RepeatBool({true, true}, 30)},
        {"a frame right behind another", {f, 2.0, f - 2.0, f}, {true, false, true, true}},
        // A stall lends no more than the slack: no burst of frames to catch up.
        {"after a stall", {100.0, 10.0, 6.0, f}, {true, false, true, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(Taken(c.intervals), c.taken) << c.what;

    // 144 Hz: never sooner than the slack allows and 60 frames a second in the long run.
    const std::vector<bool> taken = Taken(Repeat({1000.0 / 144}, 144 * 10));
    int frames = 0, since = 0;
    for (bool t : taken) {
        ++since;
        if (!t) continue;
        ++frames;
        EXPECT_GE(since, 2);
        since = 0;
    }
    EXPECT_NEAR(frames, 600, 2);
}

}  // namespace
