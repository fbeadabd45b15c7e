#pragma once

#include <glm/glm.hpp>

class Vector3Extensions {
public:
    // The vector projected onto the ground plane: (x, 0, z).
    static glm::vec3 GetXZ(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }
};
