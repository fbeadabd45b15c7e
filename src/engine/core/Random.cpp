#include "engine/core/Random.h"

namespace sw {

namespace {
// Fixed default seed so runs without InitState are still reproducible.
constexpr uint32_t kDefaultSeed = 5489u;
}  // namespace

std::mt19937& Random::Engine() {
    static std::mt19937 engine(kDefaultSeed);
    return engine;
}

void Random::InitState(int seed) {
    Engine().seed(static_cast<uint32_t>(seed));
}

// The standard distributions are implementation-defined; map raw bits ourselves so a seed
// means the same sequence everywhere.
float Random::value() {
    return static_cast<float>(Engine()() >> 8) * (1.0f / 16777216.0f);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    const uint64_t draw = (static_cast<uint64_t>(Engine()()) << 32) | Engine()();
    return static_cast<int>(min + static_cast<int64_t>(draw % span));
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

}  // namespace sw
