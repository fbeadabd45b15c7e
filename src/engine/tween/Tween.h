#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenRecord.h"

namespace sw {

class Object;
class TweenRunner;

// Handle of a running tween with fluent setters:
// `Tweens::Move(t, end, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete([] { ... });`
// Once the tween has ended (completed, killed, or its target destroyed) every call is a no-op.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;

    Tween SetEase(Ease ease) const;
    // Seconds before the tween starts (ignored once started); the start value is read when the
    // delay ends.
    Tween SetDelay(float seconds) const;
    // Plays `loops` times (-1: until killed); OnComplete follows the last one.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // true: runs on unscaled time, so a paused game (time scale 0) does not stop it.
    Tween SetUpdate(bool unscaledTime) const;
    // Also ends the tween, silently, when `owner` is destroyed; Tweens::KillTarget(owner) kills it.
    Tween SetLink(Object* owner) const;
    Tween OnComplete(std::function<void()> callback) const;
    Tween OnUpdate(std::function<void()> callback) const;

    // Stops the tween. With `complete`, it first jumps to its end value and calls OnComplete.
    void Kill(bool complete = false) const;

    bool operator==(const Tween&) const = default;

private:
    friend class Tweens;
    Tween(uint32_t runner, uint32_t index, uint32_t generation)
        : runner_(runner), index_(index), generation_(generation) {}
    TweenRecord* Record() const;
    TweenRunner* Runner() const;

    uint32_t runner_ = 0;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace sw
