/*
 * Forwards static physics calls to the world that PhysicsWorld::Get() returns and keeps no state
 * of its own. The raycast overloads end in the first one, and the layer calls flip their flag on
 * the way, because the world stores which layers collide rather than which are ignored.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace sw {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
    // Callers of this overload want just the yes or no, so the hit details go into a local and are
    // dropped.
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, uint32_t layerMask,
                      QueryTriggers triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, hit, layerMask, triggers);
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                           uint32_t layerMask, QueryTriggers triggers) {
    return PhysicsWorld::Get().OverlapSphere(center, radius, results, layerMask, triggers);
}

glm::vec3 Physics::gravity() {
    return PhysicsWorld::Get().gravity();
}

void Physics::SetGravity(const glm::vec3& g) {
    PhysicsWorld::Get().SetGravity(g);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Ignoring layers 3 and 5 with ignore = true arrives as collide = false; the getter below
    // flips it back.
    PhysicsWorld::Get().SetLayersCollide(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !PhysicsWorld::Get().LayersCollide(layerA, layerB);
}

}  // namespace sw
