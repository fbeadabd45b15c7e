#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace sw {

class PhysicsWorld;

// How AddForce / AddTorque values are applied on the next physics step.
enum class ForceMode {
    Force,          // mass-scaled, over one step
    Acceleration,   // mass-independent, over one step
    Impulse,        // mass-scaled, at once
    VelocityChange  // mass-independent, at once
};

// Simulates its object (and the solid colliders on it and below it) under gravity and
// contacts; the object's transform follows the body after each step. A kinematic body
// instead follows its transform and pushes simulated bodies out of the way.
class Rigidbody final : public Component {
    SW_COMPONENT(Rigidbody)
public:
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& w);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(Fields<Rigidbody>& f) {
        f.Field("mass", &Rigidbody::mass)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("freezeRotation", &Rigidbody::freezeRotation);
    }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    int32_t slot_ = -1;
    // Kept here while no simulated body exists (before the first step, while disabled).
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    // Accumulated until the next step.
    glm::vec3 impulse_{0.0f};
    glm::vec3 velocityChange_{0.0f};
    glm::vec3 angularImpulse_{0.0f};
    glm::vec3 angularVelocityChange_{0.0f};
    bool pending_ = false;
};

}  // namespace sw
