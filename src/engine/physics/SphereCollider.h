#pragma once

#include "engine/physics/Collider.h"

namespace sw {

// A sphere; the radius grows with the largest axis of the object's scale.
class SphereCollider final : public Collider {
    SW_COMPONENT(SphereCollider)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        if (radius == radius_) return;
        radius_ = radius;
        MarkChanged();
    }

    ColliderShape shapeType() const override { return ColliderShape::Sphere; }

    static void Reflect(Fields<SphereCollider>& f) {
        ReflectCollider(f);
        f.Field("radius", &SphereCollider::radius_);
    }

private:
    float radius_ = 0.5f;
};

}  // namespace sw
