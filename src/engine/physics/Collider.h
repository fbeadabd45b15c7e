#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace sw {

class PhysicsWorld;
class Rigidbody;

enum class ColliderShape { Sphere, Box, Mesh, Capsule };

// Base of the physics shapes on scene objects. The physics world reads the fields and the
// object's transform before every step, so they may be changed at any time; queries also
// bring the colliders in their region up to date first. Disabling a collider, or
// deactivating its object, takes it out of the world at once.
class Collider : public Component {
public:
    ~Collider() override;

    // Overlaps are reported (OnTriggerEnter) instead of blocking.
    bool isTrigger = false;
    // Offset of the shape in the object's local space.
    glm::vec3 center{0.0f};

    virtual ColliderShape shapeType() const = 0;

    // The rigid body that moves this collider: the nearest one on this object or above.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // For changes the world cannot see by comparing fields (a new mesh).
    void MarkShapeChanged();

    template <typename C>
    static void ReflectCollider(Fields<C>& f) {
        f.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
    }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    int32_t slot_ = -1;
};

}  // namespace sw
