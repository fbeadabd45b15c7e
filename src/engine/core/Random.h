#pragma once

#include <cstdint>
#include <random>

namespace sw {

// The shared, seedable random generator. One seed always yields the same sequence.
class Random {
public:
    static void InitState(int seed);
    // A float in [0, 1).
    static float value();
    // An integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // A float in [min, max].
    static float Range(float min, float max);

private:
    static std::mt19937& Engine();
};

}  // namespace sw
