/*
 * Turns a tween handle into calls on its pooled record. The handle owns nothing: each call looks
 * the record up again through the current engine's runner, so a handle may outlive its tween or
 * the engine. Setters return a copy of the handle for chaining.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/tween/TweenRunner.h"

namespace sw {

// An id of 0 marks a default handle. Comparing ids stops a handle from an earlier runner reaching
// a tween in the same slot of a new one.
TweenRunner* Tween::Runner() const {
    if (runner_ == 0 || !Engine::HasCurrent()) return nullptr;
    TweenRunner* runner = Engine::Current().FindService<TweenRunner>();
    return runner && runner->id() == runner_ ? runner : nullptr;
}

TweenRecord* Tween::Record() const {
    TweenRunner* runner = Runner();
    return runner ? runner->Find(index_, generation_) : nullptr;
}

bool Tween::IsActive() const {
    return Record() != nullptr;
}

Tween Tween::SetEase(Ease ease) const {
    if (TweenRecord* r = Record()) r->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    TweenRecord* r = Record();
    // A negative, NaN or infinite delay becomes 0.
    if (r && !r->started) r->delayLeft = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (TweenRecord* r = Record()) {
        // 0 loops plays once, and any negative count means endless.
        r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        r->loopType = type;
    }
    return *this;
}

Tween Tween::SetUpdate(bool unscaledTime) const {
    if (TweenRecord* r = Record()) r->unscaled = unscaledTime;
    return *this;
}

Tween Tween::SetLink(Object* owner) const {
    if (TweenRecord* r = Record()) {
        r->link.Reset(owner);
        r->hasLink = owner != nullptr;
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (TweenRecord* r = Record()) r->onComplete = std::move(callback);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    if (TweenRecord* r = Record()) r->onUpdate = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) const {
    if (TweenRunner* runner = Runner()) runner->Kill(index_, generation_, complete);
}

}  // namespace sw
