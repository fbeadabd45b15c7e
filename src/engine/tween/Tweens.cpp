/*
 * Turns each request for a tween into a pooled record on the current engine's TweenRunner. A
 * factory checks its target, lets Make create the record, writes the end value and the settings
 * its kind needs, and returns a Tween that names the record by runner id, index and generation. No
 * value is read or moved at this point; the runner does that in its own Update pass. The kill and
 * count calls go straight to the runner and report 0 when there is no engine or no runner.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenRunner.h"

namespace sw {

namespace {

// Tests the engine before the target because Make calls Engine::Current() straight after this. It
// takes a void pointer so that transforms, alpha targets and getters can all share it; `what` is
// the method name shown in the log.
bool CheckTarget(const void* target, const char* what) {
    if (!Engine::HasCurrent()) {
        Log::Error(std::string("Tweens::") + what + ": no engine is running");
        return false;
    }
    if (target) return true;
    Log::Error(std::string("Tweens::") + what + ": target is null");
    return false;
}

// A record holds its end value as a vec4 whatever the kind, so three-component ends get a w of 0
// as filler.
glm::vec4 Vec4(const glm::vec3& v) {
    return {v, 0.0f};
}

}  // namespace

// `record` points into the runner's vector, so callers fill it in at once, before another Create
// can grow the vector and leave the pointer dangling. The generation goes into the handle because
// records are reused: index alone could not tell this tween from a later one in the same slot.
Tween Tweens::Make(TweenKind kind, Object* target, float duration, TweenRecord*& record) {
    TweenRunner& runner = Engine::Current().Service<TweenRunner>();
    const uint32_t index = runner.Create(kind, target, duration);
    record = &runner.At(index);
    return Tween(runner.id(), index, record->generation);
}

Tween Tweens::Move(Transform* target, const glm::vec3& end, float duration) {
    if (!CheckTarget(target, "Move")) return {};
    TweenRecord* r;
    Tween t = Make(TweenKind::Position, target, duration, r);
    r->to = Vec4(end);
    return t;
}

Tween Tweens::LocalMove(Transform* target, const glm::vec3& end, float duration) {
    if (!CheckTarget(target, "LocalMove")) return {};
    TweenRecord* r;
    Tween t = Make(TweenKind::LocalPosition, target, duration, r);
    r->to = Vec4(end);
    return t;
}

// The end value goes into to.x whichever axis is driven, and `axis` says which component it is
// meant for. MoveY to 5 stores axis 1 and to.x = 5, leaving to.y alone.
Tween Tweens::MoveAxis(Transform* target, TweenKind kind, int axis, float end, float duration,
                       const char* what) {
    if (!CheckTarget(target, what)) return {};
    TweenRecord* r;
    Tween t = Make(kind, target, duration, r);
    r->axis = static_cast<uint8_t>(axis);
    r->to.x = end;
    return t;
}

Tween Tweens::MoveX(Transform* target, float end, float duration) {
    return MoveAxis(target, TweenKind::PositionAxis, 0, end, duration, "MoveX");
}
Tween Tweens::MoveY(Transform* target, float end, float duration) {
    return MoveAxis(target, TweenKind::PositionAxis, 1, end, duration, "MoveY");
}
Tween Tweens::MoveZ(Transform* target, float end, float duration) {
    return MoveAxis(target, TweenKind::PositionAxis, 2, end, duration, "MoveZ");
}
Tween Tweens::LocalMoveX(Transform* target, float end, float duration) {
    return MoveAxis(target, TweenKind::LocalPositionAxis, 0, end, duration, "LocalMoveX");
}
Tween Tweens::LocalMoveY(Transform* target, float end, float duration) {
    return MoveAxis(target, TweenKind::LocalPositionAxis, 1, end, duration, "LocalMoveY");
}
Tween Tweens::LocalMoveZ(Transform* target, float end, float duration) {
    return MoveAxis(target, TweenKind::LocalPositionAxis, 2, end, duration, "LocalMoveZ");
}

Tween Tweens::Scale(Transform* target, const glm::vec3& end, float duration) {
    if (!CheckTarget(target, "Scale")) return {};
    TweenRecord* r;
    Tween t = Make(TweenKind::LocalScale, target, duration, r);
    r->to = Vec4(end);
    return t;
}

// The vec3 overload does the target check, and logs under the same name.
Tween Tweens::Scale(Transform* target, float end, float duration) {
    return Scale(target, glm::vec3(end), duration);
}

// FastBeyond360 keeps the end as Euler angles, so from 0 an end of 720 degrees about one axis
// still means two full turns. Any other mode converts to a quaternion, where 720 degrees is the
// same orientation as 0 and the extra turns are lost.
Tween Tweens::LocalRotate(Transform* target, const glm::vec3& endEulerDegrees, float duration,
                          RotateMode mode) {
    if (!CheckTarget(target, "LocalRotate")) return {};
    TweenRecord* r;
    if (mode == RotateMode::FastBeyond360) {
        Tween t = Make(TweenKind::LocalEuler, target, duration, r);
        r->to = Vec4(endEulerDegrees);
        return t;
    }
    Tween t = Make(TweenKind::LocalRotation, target, duration, r);
    r->toRotation = EulerToQuat(endEulerDegrees);
    return t;
}

Tween Tweens::LocalRotateQuaternion(Transform* target, const glm::quat& end, float duration) {
    if (!CheckTarget(target, "LocalRotateQuaternion")) return {};
    TweenRecord* r;
    Tween t = Make(TweenKind::LocalRotation, target, duration, r);
    // Callers may pass a quaternion that is not unit length, which would not be a pure rotation.
    // GLM's normalize gives the identity for a zero quaternion.
    r->toRotation = glm::normalize(end);
    return t;
}

Tween Tweens::JumpImpl(Transform* target, TweenKind kind, const glm::vec3& end, float jumpPower,
                       int jumps, float duration, const char* what) {
    if (!CheckTarget(target, what)) return {};
    TweenRecord* r;
    Tween t = Make(kind, target, duration, r);
    r->to = Vec4(end);
    r->jumpPower = jumpPower;
    // Zero or negative counts become a single hop.
    r->jumps = std::max(1, jumps);
    return t;
}

Tween Tweens::Jump(Transform* target, const glm::vec3& end, float jumpPower, int jumps,
                   float duration) {
    return JumpImpl(target, TweenKind::Jump, end, jumpPower, jumps, duration, "Jump");
}

Tween Tweens::LocalJump(Transform* target, const glm::vec3& end, float jumpPower, int jumps,
                        float duration) {
    return JumpImpl(target, TweenKind::LocalJump, end, jumpPower, jumps, duration, "LocalJump");
}

Tween Tweens::ShakePosition(Transform* target, float duration, float strength, int vibrato,
                            float randomness, bool fadeOut) {
    return ShakePosition(target, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween Tweens::ShakePosition(Transform* target, float duration, const glm::vec3& strength,
                            int vibrato, float randomness, bool fadeOut) {
    if (!CheckTarget(target, "ShakePosition")) return {};
    TweenRecord* r;
    Tween t = Make(TweenKind::Shake, target, duration, r);
    r->shakeStrength = strength;
    // Reads the duration back from the record, so the swing count follows what Create stored
    // rather than the raw argument. A vibrato below 1 counts as 1.
    const float swings = static_cast<float>(std::max(1, vibrato)) * r->duration;
    // At 10 swings per second, 0.5 seconds gives 5 segments, while 0.1 seconds gives 1, raised to
    // the minimum of 2. The cap comes before the cast because converting a float too large for int
    // is undefined.
    r->shakeSegments = std::max(2, static_cast<int>(std::min(swings, 1e6f)));
    // clamp would let NaN through, so finiteness is tested first. Infinity therefore ends up as 0,
    // not 180, while a finite 200 becomes 180.
    r->shakeRandomness = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 0.0f;
    r->fadeOut = fadeOut;
    return t;
}

// The record needs both pointers: `owner` is the Object it is tied to, `target` the interface that
// takes the alpha. Only `target` is checked, so a null owner is accepted.
Tween Tweens::Fade(IAlphaTarget* target, Object* owner, float endAlpha, float duration) {
    if (!CheckTarget(target, "Fade")) return {};
    TweenRecord* r;
    Tween t = Make(TweenKind::Fade, owner, duration, r);
    r->alphaTarget = target;
    r->to.x = endAlpha;
    return t;
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
    // The address of a parameter is never null, so only the engine test can fail here. Empty
    // functions are caught next, since calling one would throw std::bad_function_call in the
    // middle of a later update.
    if (!CheckTarget(&getter, "To")) return {};
    if (!getter || !setter) {
        Log::Error("Tweens::To: getter or setter is empty");
        return {};
    }
    TweenRecord* r;
    Tween t = Make(TweenKind::Value, nullptr, duration, r);
    // The record stores only vec4 accessors, so a float travels in x and the setter ignores the
    // rest. The callables are moved into the wrappers, which leaves nothing to use in the
    // parameters afterwards.
    r->getter = [g = std::move(getter)] { return glm::vec4(g(), 0.0f, 0.0f, 0.0f); };
    r->setter = [s = std::move(setter)](const glm::vec4& v) { s(v.x); };
    r->to.x = end;
    return t;
}

Tween Tweens::To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                 const glm::vec3& end, float duration) {
    if (!CheckTarget(&getter, "To")) return {};
    if (!getter || !setter) {
        Log::Error("Tweens::To: getter or setter is empty");
        return {};
    }
    TweenRecord* r;
    Tween t = Make(TweenKind::Value, nullptr, duration, r);
    r->getter = [g = std::move(getter)] { return Vec4(g()); };
    r->setter = [s = std::move(setter)](const glm::vec4& v) { s(glm::vec3(v)); };
    r->to = Vec4(end);
    return t;
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(const Color&)> setter,
                 const Color& end, float duration) {
    if (!CheckTarget(&getter, "To")) return {};
    if (!getter || !setter) {
        Log::Error("Tweens::To: getter or setter is empty");
        return {};
    }
    TweenRecord* r;
    Tween t = Make(TweenKind::Value, nullptr, duration, r);
    // A colour fills all four components, so its alpha is tweened along with the rest.
    r->getter = [g = std::move(getter)] { return g().ToVec4(); };
    r->setter = [s = std::move(setter)](const glm::vec4& v) { s(Color{v.x, v.y, v.z, v.w}); };
    r->to = end.ToVec4();
    return t;
}

// FindService may return null, in which case there are no tweens to kill and the count is 0.
int Tweens::KillTarget(const Object* target, bool complete) {
    if (!Engine::HasCurrent()) return 0;
    TweenRunner* runner = Engine::Current().FindService<TweenRunner>();
    return runner ? runner->KillTarget(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    if (!Engine::HasCurrent()) return 0;
    TweenRunner* runner = Engine::Current().FindService<TweenRunner>();
    return runner ? runner->KillAll(complete) : 0;
}

int Tweens::ActiveCount() {
    if (!Engine::HasCurrent()) return 0;
    TweenRunner* runner = Engine::Current().FindService<TweenRunner>();
    return runner ? runner->activeCount() : 0;
}

}  // namespace sw
