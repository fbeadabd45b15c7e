#pragma once

#include "engine/physics/Collider.h"

namespace sw {

// A sphere; the radius grows with the largest axis of the object's scale.
class SphereCollider final : public Collider {
    SW_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;

    ColliderShape shapeType() const override { return ColliderShape::Sphere; }

    static void Reflect(Fields<SphereCollider>& f) {
        ReflectCollider(f);
        f.Field("radius", &SphereCollider::radius);
    }
};

}  // namespace sw
