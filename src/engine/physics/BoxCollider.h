#pragma once

#include "engine/physics/Collider.h"

namespace sw {

// An oriented box of `size` (full edge lengths) in the object's local space.
class BoxCollider final : public Collider {
    SW_COMPONENT(BoxCollider)
public:
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size) {
        if (size == size_) return;
        size_ = size;
        MarkChanged();
    }

    ColliderShape shapeType() const override { return ColliderShape::Box; }

    static void Reflect(Fields<BoxCollider>& f) {
        ReflectCollider(f);
        f.Field("size", &BoxCollider::size_);
    }

private:
    glm::vec3 size_{1.0f};
};

}  // namespace sw
