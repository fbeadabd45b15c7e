#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace sw {

class GameObject;
class Transform;
class Collider;
class Engine;
struct CoroutineTask;
class Coroutine;

// Stop handle of a running sequence.
struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

// Which hooks a component type overrides, so the frame loop calls only what exists.
struct ComponentHooks {
    bool update = true;
    bool lateUpdate = true;
};

// Base of all scene components. The engine calls the hooks in the order a mainstream
// component engine does: Awake once the object is first active, OnEnable/OnDisable on
// activation changes, Start once before the first Update, OnDestroy once at the end.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return live_; }

    // The registered type name ("" for types not registered with the content system).
    virtual const char* TypeName() const { return ""; }

    template <typename T>
    T* GetComponent() const;

    // Sequences run on this component; they stop when it is destroyed or its object
    // deactivated. The sequence runs at once until its first wait.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    // Called once when the component is destroyed (after OnDestroy); ties subscriptions
    // and other resources to the component's lifetime.
    void AddLifetimeCallback(std::function<void()> callback);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    // The object's layer changed.
    virtual void OnLayerChanged() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }

private:
    friend class GameObject;
    friend class Engine;

    void SetLive(bool live);
    // Runs and forgets the lifetime callbacks (at destruction).
    void RunLifetimeCallbacks();

    // First, so it fills the padding at the end of Object's fields.
    int32_t startIndex_ = -1;
    GameObject* gameObject_ = nullptr;
    ComponentHooks hooks_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable not since
    bool destroyed_ = false;
    int32_t updateIndex_ = -1;
    int32_t lateUpdateIndex_ = -1;
    // Few components have any, and a scene holds a great many components: allocated on first
    // use.
    std::unique_ptr<std::vector<std::function<void()>>> lifetimeCallbacks_;
};

template <typename T>
ComponentHooks HooksOf() {
    ComponentHooks h;
    h.update = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    h.lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    return h;
}

}  // namespace sw
