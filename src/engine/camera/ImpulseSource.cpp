/*
 * Turns a request for a shake into an impulse stamped with the current game time, with phases
 * hashed from the seed and a running count, and hands it to the CameraSystem to play.
 */
#include "engine/camera/ImpulseSource.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/camera/CameraSystem.h"
#include "engine/core/Time.h"

namespace sw {

SW_REGISTER_COMPONENT(ImpulseSource)

namespace {

// SplitMix64: a well-mixed value for each (seed, impulse, slot).
uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

void ImpulseSource::GenerateImpulse(float strength) {
    // Negated comparisons, so that NaN is rejected too.
    if (!(strength > 0.0f) || !std::isfinite(strength) || !(Duration > 0.0f)) return;
    CameraSystem::Impulse im;
    im.startTime = Time::timeAsDouble();
    im.amplitude = Amplitude * strength;
    im.duration = Duration;
    im.frequency = Frequency;
    im.axes = Axes;
    const uint64_t base = (static_cast<uint64_t>(static_cast<uint32_t>(Seed)) << 32) | emitted_++;
    for (int axis = 0; axis < 3; ++axis) {
        for (int k = 0; k < CameraSystem::kHarmonics; ++k) {
            // Slots run from 0 to 2 * 4 + 2 = 10, under the stride of 16, so successive impulses
            // do not reuse each other's inputs.
            const uint64_t h = Mix(base * 16 + static_cast<uint64_t>(axis * 4 + k));
            // The top 24 bits fit a float exactly, so unit stays below 1.
            const float unit = static_cast<float>(h >> 40) / static_cast<float>(1ull << 24);
            im.phases[axis][k] = unit * glm::two_pi<float>();
        }
    }
    CameraSystem::Get().AddImpulse(im);
}

}  // namespace sw
