#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace sw {

class PhysicsWorld;
class Rigidbody;

enum class ColliderShape { Sphere, Box, Mesh, Capsule };

// Base of the physics shapes on scene objects. The physics world brings a collider up to
// date before the next step when one of its setters, its object's layer or its transform
// changed it, so they may be changed at any time; queries also bring the colliders in their
// region up to date first. A collider nothing changed costs the world nothing per frame.
// Disabling a collider, or deactivating its object, takes it out of the world at once.
class Collider : public Component {
public:
    ~Collider() override;

    // Overlaps are reported (OnTriggerEnter) instead of blocking.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Offset of the shape in the object's local space.
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    virtual ColliderShape shapeType() const = 0;

    // The rigid body that moves this collider: the nearest one on this object or above.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLayerChanged() override;

protected:
    // Tells the world this collider's shape or settings changed (every setter does).
    void MarkChanged();
    // A new mesh: the world looks at every collider again, as when one is added.
    void MarkMeshChanged();

    template <typename C>
    static void ReflectCollider(Fields<C>& f) {
        f.Field("isTrigger", &Collider::isTrigger_);
        ReflectCenter(f);
    }
    template <typename C>
    static void ReflectCenter(Fields<C>& f) {
        f.Field("center", &Collider::center_);
    }

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    PhysicsWorld* world_ = nullptr;
    int32_t slot_ = -1;
};

}  // namespace sw
