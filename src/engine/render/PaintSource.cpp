/*
 * Forwards a hit to a PaintTarget with this source's colour, radius and type, returning false when
 * the source is inactive or the object has no target.
 */
#include "engine/render/PaintSource.h"

#include "engine/core/GameObject.h"
#include "engine/render/PaintTarget.h"

namespace sw {

SW_REGISTER_COMPONENT(PaintSource)

bool PaintSource::Paint(PaintTarget& target, const glm::vec3& worldPoint) const {
    if (!isActiveAndEnabled()) return false;
    return target.Paint(worldPoint, color, radius, paintType);
}

bool PaintSource::PaintObject(GameObject& other, const glm::vec3& worldPoint) const {
    PaintTarget* target = other.GetComponent<PaintTarget>();
    return target ? Paint(*target, worldPoint) : false;
}

}  // namespace sw
