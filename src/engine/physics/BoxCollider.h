#pragma once

#include "engine/physics/Collider.h"

namespace sw {

// An oriented box of `size` (full edge lengths) in the object's local space.
class BoxCollider final : public Collider {
    SW_COMPONENT(BoxCollider)
public:
    glm::vec3 size{1.0f};

    ColliderShape shapeType() const override { return ColliderShape::Box; }

    static void Reflect(Fields<BoxCollider>& f) {
        ReflectCollider(f);
        f.Field("size", &BoxCollider::size);
    }
};

}  // namespace sw
