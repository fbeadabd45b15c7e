#pragma once

#include "engine/core/Engine.h"

namespace sw::test {

// The fixed step the headless tests play at.
inline constexpr float kFrame = 1.0f / 60.0f;

// Steps the current engine: a fixture's, or one a test made for a second launch.
inline void StepFrames(int frames = 1, float dt = kFrame) {
    Engine::Current().StepFrames(frames, dt);
}

// An engine stepped at the fixed frame. A fixture declares it after what its objects use
// (the store, the platform services), so its objects are gone first.
class EngineWorld {
public:
    Engine& engine() { return engine_; }
    void Step(int frames = 1) { engine_.StepFrames(frames, kFrame); }

private:
    Engine engine_;
};

}  // namespace sw::test
