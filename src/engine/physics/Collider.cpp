/*
 * Passes a collider's changes on to the physics world. Enabling goes through PhysicsWorld::Get(),
 * while the other notices go through world_ and are dropped when it is null, so setters may run
 * before the collider has joined a world.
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

// Searched afresh on every call, so nothing here goes stale when the hierarchy changes; null
// without an object.
Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::MarkChanged() {
    if (world_) world_->OnColliderChanged(*this);
}

void Collider::MarkMeshChanged() {
    if (world_) world_->OnColliderMeshChanged();
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    MarkChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    if (center == center_) return;
    center_ = center;
    MarkChanged();
}

void Collider::OnLayerChanged() {
    MarkChanged();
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
