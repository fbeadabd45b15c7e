/*
 * Passes a collider's lifecycle and shape changes on to the physics world: enabling goes to the
 * global world, while later notices go through world_ and are dropped while it is null.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sw {

Collider::~Collider() {
    // Normally released in OnDestroy; this covers teardown paths that skip it.
    if (world_) world_->OnColliderDestroyed(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Searched afresh on each call, so the result follows reparenting.
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::MarkShapeChanged() {
    if (world_) world_->OnColliderChanged(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().OnColliderEnabled(*this);
}

void Collider::OnDisable() {
    if (world_) world_->OnColliderDisabled(*this);
}

void Collider::OnDestroy() {
    if (world_) world_->OnColliderDestroyed(*this);
}

}  // namespace sw
