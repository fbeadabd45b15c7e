#pragma once

#include <glm/glm.hpp>

namespace sw {

class Collider;

// Whether a query meets trigger colliders.
enum class QueryTriggers { Ignore, Collide };

// Where a ray met a collider. `collider` is valid until the scene next changes.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

}  // namespace sw
