#pragma once

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace sw {

class GameObject;
class PaintTarget;

// Paints the paint targets it touches with its colour, radius and paint type. The physics
// module calls PaintObject with the contact point when this object's collider touches
// another.
class PaintSource : public Component {
    SW_COMPONENT(PaintSource)
public:
    Color color = Color(1.0f, 0.0f, 0.0f, 1.0f);
    float radius = 0.1f;
    int paintType = 0;

    // False (nothing painted) while this source or the target is not active and enabled.
    bool Paint(PaintTarget& target, const glm::vec3& worldPoint) const;
    // Paints the PaintTarget on `other`, if it has one.
    bool PaintObject(GameObject& other, const glm::vec3& worldPoint) const;

    static void Reflect(Fields<PaintSource>& f) {
        f.Field("color", &PaintSource::color)
            .Field("radius", &PaintSource::radius)
            .Field("paintType", &PaintSource::paintType);
    }
};

}  // namespace sw
