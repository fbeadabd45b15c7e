/*
 * Passes velocity, sleep and lifetime calls on to the PhysicsWorld in world_, and falls back on
 * the component's own fields while that pointer is null. Forces take another path: they are summed
 * here whether or not a world is set, and pending_ marks that there is something to apply.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"

namespace sw {

SW_REGISTER_COMPONENT(Rigidbody)

Rigidbody::~Rigidbody() {
    if (world_) world_->OnBodyDestroyed(*this);
}

void Rigidbody::OnEnable() {
    // Goes through Get() because world_ may still be null here; the other callbacks use the stored
    // pointer and do nothing without it.
    PhysicsWorld::Get().OnBodyEnabled(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->OnBodyDisabled(*this);
}

void Rigidbody::OnDestroy() {
    if (world_) world_->OnBodyDestroyed(*this);
}

glm::vec3 Rigidbody::velocity() const {
    return world_ ? world_->BodyVelocity(*this) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    // Only one side is written, matching what velocity() reads: the world when there is one,
    // otherwise the field.
    if (world_)
        world_->SetBodyVelocity(*this, v);
    else
        velocity_ = v;
}

glm::vec3 Rigidbody::angularVelocity() const {
    return world_ ? world_->BodyAngularVelocity(*this) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (world_)
        world_->SetBodyAngularVelocity(*this, w);
    else
        angularVelocity_ = w;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // Modes that act over time are turned into their effect over one fixed step, so both kinds
    // share a sum: a Force of 60 adds 60 * 1/60 = 1 to impulse_, as an Impulse of 1 does.
    // Mass-scaled and mass-independent amounts stay in separate sums.
    switch (mode) {
        case ForceMode::Force:
            impulse_ += force * PhysicsWorld::kFixedStep;
            break;
        case ForceMode::Acceleration:
            velocityChange_ += force * PhysicsWorld::kFixedStep;
            break;
        case ForceMode::Impulse:
            impulse_ += force;
            break;
        case ForceMode::VelocityChange:
            velocityChange_ += force;
            break;
    }
    pending_ = true;
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            angularImpulse_ += torque * PhysicsWorld::kFixedStep;
            break;
        case ForceMode::Acceleration:
            angularVelocityChange_ += torque * PhysicsWorld::kFixedStep;
            break;
        case ForceMode::Impulse:
            angularImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            angularVelocityChange_ += torque;
            break;
    }
    pending_ = true;
}

bool Rigidbody::IsSleeping() const {
    // Without a world the body counts as awake.
    return world_ && world_->BodySleeping(*this);
}

void Rigidbody::WakeUp() {
    if (world_) world_->WakeBody(*this);
}

}  // namespace sw
