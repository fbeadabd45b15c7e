#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace sw {

class IAlphaTarget;

enum class LoopType { Restart, Yoyo };

// Fast turns the shortest way to the end rotation; FastBeyond360 interpolates Euler angles,
// so an end of 720 spins twice.
enum class RotateMode { Fast, FastBeyond360 };

enum class TweenKind : uint8_t {
    Position,
    LocalPosition,
    PositionAxis,
    LocalPositionAxis,
    LocalScale,
    LocalRotation,
    LocalEuler,
    Jump,
    LocalJump,
    Shake,
    Fade,
    Value,
};

// One pooled tween, owned by the TweenRunner. Endpoints of every kind share from/to (a float
// in x, a colour in xyzw); rotations use the quaternion pair.
struct TweenRecord {
    uint32_t generation = 0;
    bool alive = false;
    bool started = false;  // start value captured (after the delay)
    bool unscaled = false;
    bool fadeOut = true;
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    uint8_t axis = 0;
    int loops = 1;  // -1 repeats until killed
    int64_t completedLoops = 0;
    uint64_t serial = 0;  // creation order: tweens made during a pass wait for the next one
    Ref<Object> target;   // the driven object; the tween dies with it
    Ref<Object> link;     // an extra lifetime owner (SetLink)
    bool hasTarget = false;
    bool hasLink = false;
    IAlphaTarget* alphaTarget = nullptr;
    float duration = 0.0f;
    double delayLeft = 0.0;
    double elapsed = 0.0;  // inside the current loop
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float jumpPower = 0.0f;
    int jumps = 1;
    glm::vec3 shakeStrength{0.0f};
    int shakeSegments = 2;
    float shakeRandomness = 0.0f;
    uint32_t seed = 0;
    std::function<glm::vec4()> getter;
    std::function<void(const glm::vec4&)> setter;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
};

}  // namespace sw
