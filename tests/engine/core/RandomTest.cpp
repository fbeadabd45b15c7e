/*
 * Checks that the generator behind sw::Random replays the same draws after InitState gets the same
 * seed, and that unit float, integer and ranged float draws stay inside their bounds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

TEST(Random, OneSeedAlwaysYieldsTheSameSequenceInRange) {
    auto draw = [](int seed) {
        sw::Random::InitState(seed);
        std::vector<float> out;
        for (int i = 0; i < 200; ++i) {
            out.push_back(sw::Random::value());
            out.push_back(static_cast<float>(sw::Random::Range(-3, 4)));
            out.push_back(sw::Random::Range(2.0f, 5.0f));
        }
        return out;
    };
    const auto a = draw(7);
    EXPECT_EQ(a, draw(7));
    EXPECT_NE(a, draw(8));
    // Samples lie in groups of three: unit float, integer, ranged float. Only the last kind may
    // equal its upper bound.
    for (size_t i = 0; i < a.size(); i += 3) {
        EXPECT_GE(a[i], 0.0f);
        EXPECT_LT(a[i], 1.0f);
        EXPECT_GE(a[i + 1], -3.0f);
        EXPECT_LT(a[i + 1], 4.0f);
        EXPECT_GE(a[i + 2], 2.0f);
        EXPECT_LE(a[i + 2], 5.0f);
    }
    EXPECT_EQ(sw::Random::Range(5, 5), 5) << "an empty range yields its minimum";
}
