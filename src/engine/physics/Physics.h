#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/camera/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace sw {

class Collider;

// Queries and settings of the current engine's physics world.
class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    // The nearest collider along the ray within maxDistance.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& hit, uint32_t layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        uint32_t layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                        uint32_t layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);

    // Appends the colliders touching the sphere to `results`; returns how many it added.
    static int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                             uint32_t layerMask = kAllLayers,
                             QueryTriggers triggers = QueryTriggers::Collide);

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);

    // Layer collision matrix: every pair of layers collides unless told otherwise.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace sw
