#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/LensSettings.h"

namespace sw {

// Where a camera is and how it sees: the unit that virtual cameras hand to the brain and
// that blends interpolate.
struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    LensSettings lens;

    static CameraState Lerp(const CameraState& a, const CameraState& b, float t) {
        CameraState r;
        r.position = a.position + (b.position - a.position) * t;
        r.rotation = glm::slerp(a.rotation, b.rotation, t);
        r.lens = LensSettings::Lerp(a.lens, b.lens, t);
        return r;
    }
};

}  // namespace sw
