#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace sw {

// Shakes every camera driven by a brain. Each impulse is a sum of sines per axis (camera
// space) under an envelope that starts at full strength and fades quadratically to exactly
// zero after Duration. Phases come from Seed and the number of impulses emitted so far, so
// a run replays identically.
class ImpulseSource : public Component {
    SW_COMPONENT(ImpulseSource)
public:
    float Amplitude = 0.1f;            // peak offset in world units per unit of strength
    float Duration = 0.5f;             // seconds of game time
    float Frequency = 12.0f;           // Hz of the base harmonic
    glm::vec3 Axes{1.0f, 1.0f, 0.0f};  // weight per camera axis (right, up, forward)
    int Seed = 0;

    static void Reflect(Fields<ImpulseSource>& f) {
        f.Field("Amplitude", &ImpulseSource::Amplitude)
            .Field("Duration", &ImpulseSource::Duration)
            .Field("Frequency", &ImpulseSource::Frequency)
            .Field("Axes", &ImpulseSource::Axes)
            .Field("Seed", &ImpulseSource::Seed);
    }

    // Starts a shake scaled by strength; non-positive or non-finite strengths do nothing.
    void GenerateImpulse(float strength = 1.0f);
    void Emit(float strength) { GenerateImpulse(strength); }

private:
    uint32_t emitted_ = 0;
};

}  // namespace sw
