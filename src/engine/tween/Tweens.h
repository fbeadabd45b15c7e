#pragma once

#include <concepts>
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/tween/IAlphaTarget.h"
#include "engine/tween/Tween.h"

namespace sw {

class Transform;

// Starts tweens. Each runs on the current engine after the frame's sequences, reads its start
// value when it starts (after any delay), lands exactly on its end value and ends silently when
// its target is destroyed. A null target logs an error and returns an inactive handle.
class Tweens {
public:
    static Tween Move(Transform* target, const glm::vec3& end, float duration);
    static Tween LocalMove(Transform* target, const glm::vec3& end, float duration);
    // One axis only; the other two stay free for other tweens or code.
    static Tween MoveX(Transform* target, float end, float duration);
    static Tween MoveY(Transform* target, float end, float duration);
    static Tween MoveZ(Transform* target, float end, float duration);
    static Tween LocalMoveX(Transform* target, float end, float duration);
    static Tween LocalMoveY(Transform* target, float end, float duration);
    static Tween LocalMoveZ(Transform* target, float end, float duration);

    // Local scale.
    static Tween Scale(Transform* target, const glm::vec3& end, float duration);
    static Tween Scale(Transform* target, float end, float duration);

    static Tween LocalRotate(Transform* target, const glm::vec3& endEulerDegrees, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween LocalRotateQuaternion(Transform* target, const glm::quat& end, float duration);

    // Hops to `end` in `jumps` arcs `jumpPower` high; the ease shapes the whole path.
    static Tween Jump(Transform* target, const glm::vec3& end, float jumpPower, int jumps,
                      float duration);
    static Tween LocalJump(Transform* target, const glm::vec3& end, float jumpPower, int jumps,
                           float duration);

    // Shakes the local position around where it stood at the start and returns there.
    // `vibrato`: swings per second; `randomness`: degrees a swing may turn off the main axis
    // (0..180); `fadeOut`: swings shrink towards the end.
    static Tween ShakePosition(Transform* target, float duration, float strength = 1.0f,
                               int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakePosition(Transform* target, float duration, const glm::vec3& strength,
                               int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

    // Fades a scene object that is an alpha target; the tween dies with it.
    template <typename T>
    requires std::derived_from<T, Object> && std::derived_from<T, IAlphaTarget>
    static Tween Fade(T* target, float endAlpha, float duration) {
        return Fade(static_cast<IAlphaTarget*>(target), static_cast<Object*>(target), endAlpha,
                    duration);
    }
    // Fades any alpha target; the tween dies with `owner`. With a null owner the caller must
    // kill the tween before the target goes.
    static Tween Fade(IAlphaTarget* target, Object* owner, float endAlpha, float duration);

    // Drives a value through a getter and setter. Use SetLink when they capture a scene
    // object, so the tween ends with it.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    static Tween To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                    const glm::vec3& end, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(const Color&)> setter,
                    const Color& end, float duration);

    static void Kill(const Tween& tween, bool complete = false) { tween.Kill(complete); }
    // Kills every tween driving or linked to `target` (for a GameObject, also those of its
    // components, such as its transform); returns how many.
    static int KillTarget(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int ActiveCount();

private:
    // A new record on the current engine; `record` is valid until the pool next grows.
    static Tween Make(TweenKind kind, Object* target, float duration, TweenRecord*& record);
    static Tween MoveAxis(Transform* target, TweenKind kind, int axis, float end, float duration,
                          const char* what);
    static Tween JumpImpl(Transform* target, TweenKind kind, const glm::vec3& end, float jumpPower,
                          int jumps, float duration, const char* what);
};

}  // namespace sw
