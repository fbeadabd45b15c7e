#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/RaycastHit.h"

namespace sw {

class Collider;
class CharacterController;
class Rigidbody;

// The Bullet world of one engine: mirrors the enabled colliders and rigid bodies, steps in
// fixed 1/60 s steps during the physics phase and then reports new trigger overlaps.
// Components register themselves; game code uses the components and the Physics facade.
class PhysicsWorld final : public EngineService {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr int kMaxStepsPerFrame = 8;
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    PhysicsWorld();
    ~PhysicsWorld() override;

    static PhysicsWorld& Get() { return Engine::Current().Service<PhysicsWorld>(); }

    // One frame: fixed steps for the scaled delta (none while time is paused), then the
    // trigger-enter reports of those steps.
    void Step(float scaledDelta);
    // Brings Bullet in line with the scene now (done before each step).
    void Sync();
    // The same for the colliders Bullet has in a box (done before each query and Move):
    // added and enabled colliders are always seen, changes to others only near the query
    // (a collider moved into the box from outside it is seen from the next step on).
    // Colliders on layers outside `layerMask` may be left behind.
    void SyncRegion(const glm::vec3& min, const glm::vec3& max, uint32_t layerMask = kAllLayers);

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    // The layers that `layer` collides with.
    uint32_t LayerMask(int layer) const;

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers);
    // Appends every collider overlapping the sphere; returns how many were added.
    int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                      uint32_t layerMask, QueryTriggers triggers);

    // Character controller support: sweeps its capsule (centred at `from`) along the unit
    // vector `dir`, ignoring triggers and the controller's own colliders.
    struct SweepHit {
        float distance = 0.0f;
        glm::vec3 normal{0.0f};
        glm::vec3 point{0.0f};
        Collider* collider = nullptr;
    };
    bool SweepController(const CharacterController& cc, const glm::vec3& from, const glm::vec3& dir,
                         float distance, SweepHit& hit);
    // A ray with the same filter as the controller's sweeps.
    bool RaycastController(const CharacterController& cc, const glm::vec3& from,
                           const glm::vec3& dir, float distance, SweepHit& hit);
    // The controller moved its transform: move its capsule along.
    void ControllerMoved(CharacterController& cc);

    // Registration, called by the components.
    void OnColliderEnabled(Collider& c);
    void OnColliderDisabled(Collider& c);
    void OnColliderDestroyed(Collider& c);
    void OnColliderChanged(Collider& c);
    void OnBodyEnabled(Rigidbody& rb);
    void OnBodyDisabled(Rigidbody& rb);
    void OnBodyDestroyed(Rigidbody& rb);

    glm::vec3 BodyVelocity(const Rigidbody& rb) const;
    glm::vec3 BodyAngularVelocity(const Rigidbody& rb) const;
    void SetBodyVelocity(Rigidbody& rb, const glm::vec3& v);
    void SetBodyAngularVelocity(Rigidbody& rb, const glm::vec3& w);
    bool BodySleeping(const Rigidbody& rb) const;
    void WakeBody(Rigidbody& rb);

    // Introspection for tests and the debug overlay.
    int collidersInWorld() const;
    int bodiesInWorld() const;
    int64_t stepsRun() const;
    size_t currentOverlaps() const;

private:
    // Bullet's objects and the world's bookkeeping (PhysicsWorldInternal.h).
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sw
