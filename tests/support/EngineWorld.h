#pragma once

#include "engine/core/Engine.h"

namespace sw::test {

// The fixed step the headless tests play at.
inline constexpr float kFrame = 1.0f / 60.0f;

// Steps the current engine: a fixture's, or one a test made for a second launch.
inline void StepFrames(int frames = 1, float dt = kFrame) {
    Engine::Current().StepFrames(frames, dt);
}

}  // namespace sw::test
