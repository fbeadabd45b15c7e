/*
 * Keeps a component's enabled flag apart from its live state, and runs callbacks tied to its
 * lifetime. SetEnabled records the flag and passes it to SetLive only for an awoken, undestroyed
 * component on an active object. SetLive then tells the engine before calling OnEnable or
 * OnDisable.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/coroutine/CoroutineScheduler.h"

namespace sw {

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (gameObject_ && gameObject_->activeInHierarchy() && awoken_ && !destroyed_) SetLive(value);
}

void Component::SetLive(bool live) {
    // Repeated requests stop here, so OnEnable and OnDisable alternate.
    if (live_ == live) return;
    live_ = live;
    Engine& engine = Engine::Current();
    if (live) {
        engine.OnComponentLive(this);
        OnEnable();
    } else {
        engine.OnComponentNotLive(this);
        OnDisable();
    }
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
    return Engine::Current().coroutines().Start(this, routine);
}

void Component::StopCoroutine(CoroutineHandle handle) {
    Engine::Current().coroutines().Stop(handle);
}

void Component::StopAllCoroutines() {
    Engine::Current().coroutines().StopAllFor(this);
}

void Component::AddLifetimeCallback(std::function<void()> callback) {
    // After destruction the callback runs at once instead of being stored, so a late registration
    // is still notified.
    if (destroyed_) {
        if (callback) callback();
        return;
    }
    if (!lifetimeCallbacks_)
        lifetimeCallbacks_ = std::make_unique<std::vector<std::function<void()>>>();
    lifetimeCallbacks_->push_back(std::move(callback));
}

void Component::RunLifetimeCallbacks() {
    if (!lifetimeCallbacks_) return;
    for (auto& cb : *lifetimeCallbacks_)
        if (cb) cb();
    // Dropping the list makes a second run do nothing.
    lifetimeCallbacks_.reset();
}

}  // namespace sw
