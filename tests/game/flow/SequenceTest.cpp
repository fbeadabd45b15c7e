#include "app/headless/Sequence.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A session of nested sequences that notes each frame it acts in.
struct Script {
    std::vector<std::string> log;
    int frame = 0;

    Sequence Wait(std::string what, int frames) {
        for (int i = 0; i < frames; ++i) {
            log.push_back(what + "@" + std::to_string(frame));
            co_await NextFrame{};
        }
    }
    Sequence Level() {
        co_await Wait("home", 2);
        co_await Wait("run", 1);
        log.push_back("end@" + std::to_string(frame));
    }
    Sequence Session(int levels) {
        for (int i = 0; i < levels; ++i) co_await Level();
    }
    // Holds a resource in every nested frame, to show they are all freed.
    Sequence Forever(std::shared_ptr<int> held) {
        const std::shared_ptr<int> mine = held;
        co_await Wait("deep", 1 << 30);
    }
};

TEST(SequenceTest, NestedSequencesActOnceAFrameInOrder) {
    Script script;
    SequenceRunner runner;
    runner.Start(script.Session(2));
    for (; runner.Running() && script.frame < 20; ++script.frame) runner.Resume();
    // A sequence that ends goes on in its parent within the same frame.
    const std::vector<std::string> expected = {"home@0", "home@1", "run@2", "end@3",
                                               "home@3", "home@4", "run@5", "end@6"};
    EXPECT_EQ(script.log, expected);
    EXPECT_EQ(script.frame, 7);
    EXPECT_FALSE(runner.Running());
}

TEST(SequenceTest, ARunnerEndsItsSequencesWhereverTheyWait) {
    Script script;
    const auto held = std::make_shared<int>(0);
    {
        SequenceRunner runner;
        runner.Start(script.Forever(held));
        for (int i = 0; i < 3; ++i) runner.Resume();
        EXPECT_TRUE(runner.Running());
        EXPECT_EQ(held.use_count(), 3);
        // Starting another ends the first.
        runner.Start(script.Forever(held));
        EXPECT_EQ(held.use_count(), 2);
        runner.Resume();
    }
    EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
