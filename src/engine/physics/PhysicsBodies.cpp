/*
 * Keeps a Bullet rigid body in step with a Rigidbody component through a slot in bodies_. Enabling
 * and disabling mostly set flags; SyncBody later builds, patches or moves the Bullet body from the
 * component, its transform and its child colliders. After simulation WriteBackBodies carries
 * placements the other way. Bullet puts a body's origin at its centre of mass, so b.com links the
 * two placements and must be applied in both directions. Child entries have to be synced before
 * their body, since the layout reads their stored positions and shapes.
 */
#include "engine/physics/PhysicsWorldInternal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

// Rigid bodies: their compound of colliders, mass and settings, forces, and the write-back
// of simulated placements.

namespace sw {

using namespace physics_detail;

// The slot survives disabling and is given up in OnBodyDestroyed, so enabling again mainly raises
// flags. No Bullet body is made here: the dirty flag makes the next SyncBody call RebuildBody.
void PhysicsWorld::OnBodyEnabled(Rigidbody& rb) {
    if (rb.slot_ < 0) {
        int32_t slot;
        if (!freeBodies_.empty()) {
            slot = freeBodies_.back();
            freeBodies_.pop_back();
        } else {
            slot = static_cast<int32_t>(bodies_.size());
            bodies_.emplace_back();
        }
        // A slot from the free list may be reused, so it starts again from a default Body before
        // it is filled.
        bodies_[static_cast<size_t>(slot)] = Body{};
        bodies_[static_cast<size_t>(slot)].rb = &rb;
        rb.world_ = this;
        rb.slot_ = slot;
        const int32_t w = WatchTransform(*rb.transform());
        bodies_[static_cast<size_t>(slot)].watch = w;
        watches_[static_cast<size_t>(w)].body = slot;
    }
    Body& b = bodies_[static_cast<size_t>(rb.slot_)];
    // Enabling twice in a row must not reach AddMover again, because that counts users of the
    // object and RemoveMover would then leave one behind.
    if (b.wanted) return;
    b.wanted = true;
    structureDirty_ = true;
    b.dirty = true;
    AddMover(rb.gameObject(), &rb);
}

void PhysicsWorld::OnBodyDisabled(Rigidbody& rb) {
    if (rb.slot_ < 0) return;
    Body& b = bodies_[static_cast<size_t>(rb.slot_)];
    if (!b.wanted) return;
    b.wanted = false;
    structureDirty_ = true;
    // Has to run while b.body still exists: it takes the body out of the world and saves its
    // velocities in the component, from where RebuildBody restores them on the next enable.
    RemoveBodyFromWorld(b);
    RemoveMover(rb.gameObject(), &rb);
    // As with colliders, a hidden body keeps nothing of Bullet's: its colliders would leave
    // its compound at the next sync anyway, and enabling it rebuilds body and compound.
    while (!b.children.empty()) Unbind(b.children.back());
    delete b.body;
    b.body = nullptr;
    delete b.compound;
    b.compound = nullptr;
}

void PhysicsWorld::OnBodyDestroyed(Rigidbody& rb) {
    if (rb.slot_ < 0) return;
    OnBodyDisabled(rb);
    const int32_t slot = rb.slot_;
    Body& b = bodies_[static_cast<size_t>(slot)];
    while (!b.children.empty()) Unbind(b.children.back());
    delete b.body;
    delete b.compound;
    rb.world_ = nullptr;
    rb.slot_ = -1;
    // Needs b.watch, so it comes before the slot is reset. The reset also clears rb, which is how
    // Sync tells a free slot from a used one.
    UnwatchBody(slot);
    bodies_[static_cast<size_t>(slot)] = Body{};
    freeBodies_.push_back(slot);
}

void PhysicsWorld::RemoveBodyFromWorld(Body& b) {
    if (b.inWorld) {
        // While a body is kinematic, SetBodyVelocity stores the game's value in the component
        // alone, so reading Bullet's velocity back would overwrite it. RebuildBody calls this
        // before it takes over the new kinematic flag, so the test sees the state the body was
        // built with.
        if (!b.kinematic) {
            b.rb->velocity_ = ToGlm(b.body->getLinearVelocity());
            b.rb->angularVelocity_ = ToGlm(b.body->getAngularVelocity());
        }
        world_->removeRigidBody(b.body);
        // Uses the layer the body was counted under, which may differ from the object's present
        // layer.
        --layerObjects_[b.layer];
        b.inWorld = false;
    }
    // RebuildBody is what puts a body back into the world, so one that was taken out has to be
    // marked for it.
    b.dirty = true;
}

// Pushes the component's settings into Bullet, then records them in b, where SyncBody compares
// them to notice a change made directly on the component's fields.
void PhysicsWorld::ApplyBodySettings(Body& b) {
    Rigidbody& rb = *b.rb;
    b.body->setDamping(DampingFor(rb.drag), DampingFor(rb.angularDrag));
    if (!b.kinematic) {
        if (rb.useGravity) {
            b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b.body->setGravity(ToBt(gravity_));
        } else {
            // The flag keeps a later change of world gravity from reaching this body; the zero
            // clears the gravity it already holds.
            b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.body->setGravity(btVector3(0, 0, 0));
        }
    }
    const float angular = rb.freezeRotation ? 0.0f : 1.0f;
    b.body->setAngularFactor(btVector3(angular, angular, angular));
    // A zero angular factor stops torques and contacts from adding spin but leaves existing spin
    // alone, so that is cleared here.
    if (rb.freezeRotation) b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.useGravity = rb.useGravity;
    b.freezeRotation = rb.freezeRotation;
}

// Places the child colliders around their centre of mass and returns the shape the body should
// use, with its mass and inertia. With refill the compound is emptied and filled again; without it
// the children are only moved, which requires that none joined or left since the last refill. Bind
// and Unbind ensure this by marking the body dirty, which leads to a rebuild.
btCollisionShape* PhysicsWorld::LayoutBody(Body& b, bool refill, float& mass,
                                           glm::vec3& inertiaOut) {
    Rigidbody& rb = *b.rb;
    GameObject* go = rb.gameObject();
    Transform* t = go->transform();
    const glm::vec3 bodyPos = t->position();
    const glm::quat inverseRot = glm::inverse(t->rotation());

    // Children in the body's frame; the centre of mass is their volume-weighted centre.
    glm::vec3 com(0.0f);
    float volume = 0.0f;
    for (int32_t s : b.children) {
        const Entry& e = entries_[static_cast<size_t>(s)];
        const glm::vec3 worldCenter = e.position + e.rotation * (e.centerApplied * e.scale);
        const glm::vec3 local = inverseRot * (worldCenter - bodyPos);
        btVector3 mn, mx;
        e.shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 ext = mx - mn;
        // The bounding box stands in for the volume, with a floor so that a flat shape still has
        // some weight. For volumes 1 at x = 0 and 3 at x = 4, com is 12 / 4 = 3, and the children
        // end up at -3 and +1.
        const float v = std::max(ext.x() * ext.y() * ext.z(), 1e-9f);
        com += local * v;
        volume += v;
    }
    if (volume > 0.0f) com /= volume;
    b.com = com;
    if (refill) {
        while (b.compound->getNumChildShapes() > 0)
            b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    }
    int index = 0;
    for (int32_t s : b.children) {
        Entry& e = entries_[static_cast<size_t>(s)];
        const glm::vec3 worldCenter = e.position + e.rotation * (e.centerApplied * e.scale);
        const btTransform local =
            MakeTransform(inverseRot * (worldCenter - bodyPos) - com, inverseRot * e.rotation);
        if (refill)
            b.compound->addChildShape(local, e.shape);
        else
            b.compound->updateChildTransform(index, local, false);
        // SyncBody and Unbind use this index to find the child in the compound again.
        e.childIndex = index++;
    }
    // The child updates above pass false to skip this step, so the bounds are computed once for
    // the whole set.
    b.compound->recalculateLocalAabb();

    const bool shapeless = b.children.empty();
    // One collider on the body's own object needs no compound: Bullet's compound pairs
    // allocate whenever they meet something new.
    const bool direct = b.children.size() == 1 &&
                        entries_[static_cast<size_t>(b.children[0])].collider->gameObject() == go;
    // With a single collider on the body's own object, com is that collider's centre and the
    // relative rotation is identity, so the bare shape fits without an offset. A collider on a
    // child object may be turned against the body and keeps the compound.
    btCollisionShape* shape = b.compound;
    if (shapeless)
        shape = emptyShape_.get();
    else if (direct)
        shape = entries_[static_cast<size_t>(b.children[0])].shape;
    // Bullet reads zero mass as immovable, which suits a kinematic body; a simulated one is kept
    // at 1e-4 or more.
    mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        // An empty shape has no extent to derive inertia from, so a stand-alone value lets torque
        // turn the body: mass 2 gives 0.2 on each axis.
        if (shapeless)
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else if (b.children.size() == 1)
            entries_[static_cast<size_t>(b.children[0])].shape->calculateLocalInertia(mass,
                                                                                      inertia);
        else
            b.compound->calculateLocalInertia(mass, inertia);
    }
    inertiaOut = ToGlm(inertia);
    return shape;
}

// Lets Bullet sweep fast bodies so they don't pass through thin things. Both values come from the
// smallest half extent: a box of 1 x 1 x 0.2 has 0.1, so sweeping starts above 0.05 of motion in a
// step, with a sphere of radius 0.04.
void PhysicsWorld::SetCcd(Body& b) {
    if (b.kinematic || b.children.empty()) return;
    btVector3 mn, mx;
    b.body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 ext = (mx - mn) * 0.5f;
    const float smallest = std::max(std::min({ext.x(), ext.y(), ext.z()}), kMinExtent);
    b.body->setCcdMotionThreshold(smallest * 0.5f);
    b.body->setCcdSweptSphereRadius(smallest * 0.4f);
}

// Handles colliders that changed size or centre while the set of children stayed the same. It
// needs an existing body and compound, which SyncBody ensures by rebuilding dirty bodies first.
void PhysicsWorld::RefreshBodyShape(Body& b) {
    float mass;
    glm::vec3 inertia;
    LayoutBody(b, false, mass, inertia);
    b.body->setMassProps(mass, ToBt(inertia));
    b.body->updateInertiaTensor();
    Transform* t = b.rb->transform();
    const glm::quat rot = t->rotation();
    // The layout may have shifted com, so Bullet's origin is derived anew while the object itself
    // stays put. The interpolation transform follows, or a kinematic body would gain velocity from
    // the shift.
    const btTransform placement = MakeTransform(t->position() + rot * b.com, rot);
    b.body->setWorldTransform(placement);
    b.body->setInterpolationWorldTransform(placement);
    SetCcd(b);
    world_->updateSingleAabb(b.body);
    if (!b.kinematic) b.body->activate(true);
    b.shapeDirty = false;
}

// Takes the body out of the world, brings shape, mass, flags and placement up to date, and adds it
// again. The Bullet body is reused if there is one. Velocities survive because removal saves them
// and the end of this method sets them again.
void PhysicsWorld::RebuildBody(int32_t slot) {
    Body& b = bodies_[static_cast<size_t>(slot)];
    Rigidbody& rb = *b.rb;
    RemoveBodyFromWorld(b);
    GameObject* go = rb.gameObject();
    Transform* t = go->transform();
    const glm::vec3 bodyPos = t->position();
    const glm::quat bodyRot = t->rotation();
    b.kinematic = rb.isKinematic;
    b.layer = go->layer() & 31;
    b.ownerId = static_cast<int>(go->InstanceSlot());
    if (!b.compound) b.compound = new btCompoundShape(false, static_cast<int>(b.children.size()));

    float mass;
    glm::vec3 inertia;
    btCollisionShape* shape = LayoutBody(b, true, mass, inertia);
    const bool shapeless = b.children.empty();
    const glm::vec3 com = b.com;
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, ToBt(inertia));
        b.body = new btRigidBody(info);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, ToBt(inertia));
    }
    // Zero mass makes setMassProps mark the body static, so that bit is cleared too and a
    // kinematic body is flagged as kinematic alone.
    int flags = b.body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    b.body->updateInertiaTensor();
    // The layer sits in its own bits above the flags so SyncBody can replace it by itself;
    // kBodyObject tells SyncRegion that the user index is a body slot and not an entry slot.
    int bits = kBodyObject | kMoving | (b.layer << kLayerShift);
    if (!b.kinematic) bits |= kDynamic;
    if (shapeless) bits |= kNoCollide;
    b.body->setUserIndex(slot);
    b.body->setUserIndex2(bits);
    b.body->setUserIndex3(b.ownerId);

    const btTransform placement = MakeTransform(bodyPos + bodyRot * com, bodyRot);
    b.body->setWorldTransform(placement);
    b.body->setInterpolationWorldTransform(placement);
    b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    SetCcd(b);
    ++layerObjects_[b.layer];
    world_->addRigidBody(b.body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Comes after addRigidBody, which gives a body the world's gravity; useGravity then has the
    // last word.
    ApplyBodySettings(b);
    if (b.kinematic) {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.body->setLinearVelocity(ToBt(rb.velocity_));
        b.body->setAngularVelocity(ToBt(rb.freezeRotation ? glm::vec3(0.0f) : rb.angularVelocity_));
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->setDeactivationTime(0.0f);
    }
    // These copies are what SyncBody compares against. Without the matrix, the placement just made
    // would look like a move by the game.
    b.mass = rb.mass;
    b.matrix = t->localToWorldMatrix();
    b.inWorld = true;
    b.dirty = false;
    b.shapeDirty = false;
}

// A rebuild covers everything and returns at once. Otherwise shape, settings, layer, placement and
// child offsets are patched one by one, so an unchanged body costs a few comparisons.
void PhysicsWorld::SyncBody(int32_t slot) {
    Body& b = bodies_[static_cast<size_t>(slot)];
    Rigidbody& rb = *b.rb;
    // A kinematic body has zero mass in Bullet, so a new mass there needs no rebuild.
    if (rb.isKinematic != b.kinematic || (!b.kinematic && rb.mass != b.mass)) b.dirty = true;
    if (b.dirty) {
        RebuildBody(slot);
        return;
    }
    if (b.shapeDirty) RefreshBodyShape(b);
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || rb.useGravity != b.useGravity ||
        rb.freezeRotation != b.freezeRotation)
        ApplyBodySettings(b);
    GameObject* go = rb.gameObject();
    const int layer = go->layer() & 31;
    if (layer != b.layer) {
        --layerObjects_[b.layer];
        ++layerObjects_[layer];
        b.layer = layer;
        b.body->setUserIndex2((b.body->getUserIndex2() & ~(31 << kLayerShift)) |
                              (layer << kLayerShift));
        // Collision pairs were filtered under the old layer; refreshing the proxy has them found
        // and filtered again.
        world_->refreshBroadphaseProxy(b.body);
    }

    Transform* t = go->transform();
    const glm::mat4& m = t->localToWorldMatrix();
    t->AcknowledgeChange();
    // WriteBackBodies stores the matrix it produced, so motion from the simulation doesn't count
    // as a move here.
    const bool moved = std::memcmp(&m, &b.matrix, sizeof(glm::mat4)) != 0;
    if (!moved && b.children.size() <= 1) return;
    const glm::vec3 bodyPos = t->position();
    const glm::quat bodyRot = t->rotation();
    if (moved) {
        b.matrix = m;
        const btTransform placement = MakeTransform(bodyPos + bodyRot * b.com, bodyRot);
        b.body->setWorldTransform(placement);
        // For a kinematic body the interpolation transform is left behind on purpose: Bullet
        // derives its velocity from the difference, which lets it push what it touches.
        if (!b.kinematic) {
            // Moved by the game: a teleport.
            b.body->setInterpolationWorldTransform(placement);
            b.body->activate(true);
        }
        world_->updateSingleAabb(b.body);
    }
    // Colliders on child objects may move relative to the body.
    const glm::quat inverseRot = glm::inverse(bodyRot);
    bool changed = false;
    for (int32_t s : b.children) {
        const Entry& e = entries_[static_cast<size_t>(s)];
        if (e.collider->gameObject() == go || e.childIndex < 0) continue;
        const glm::vec3 worldCenter = e.position + e.rotation * (e.centerApplied * e.scale);
        const glm::vec3 local = inverseRot * (worldCenter - bodyPos) - b.com;
        const glm::quat localRot = inverseRot * e.rotation;
        const btTransform& current = b.compound->getChildTransform(e.childIndex);
        // Small tolerances keep rounding noise from updating the compound. The dot product is
        // taken absolute because q and -q are the same rotation.
        if (glm::length(ToGlm(current.getOrigin()) - local) > 1e-4f ||
            std::fabs(glm::dot(ToGlm(current.getRotation()), localRot)) < 1.0f - 1e-6f) {
            b.compound->updateChildTransform(e.childIndex, MakeTransform(local, localRot), false);
            changed = true;
        }
    }
    if (changed) {
        b.compound->recalculateLocalAabb();
        world_->updateSingleAabb(b.body);
    }
}

// Hands over what the component gathered since the last call and clears it. Bullet divides
// impulses by mass, while velocity changes are added as they are: 6 on a body of mass 2 gives 3 as
// an impulse and 6 as a velocity change. A kinematic body's share is dropped; a body outside the
// world keeps its share.
void PhysicsWorld::ApplyPendingForces() {
    for (Body& b : bodies_) {
        if (!b.inWorld || !b.rb->pending_) continue;
        Rigidbody& rb = *b.rb;
        if (!b.kinematic) {
            b.body->applyCentralImpulse(ToBt(rb.impulse_));
            b.body->setLinearVelocity(b.body->getLinearVelocity() + ToBt(rb.velocityChange_));
            b.body->applyTorqueImpulse(ToBt(rb.angularImpulse_));
            // Setting the velocity directly bypasses the angular factor, so frozen rotation has to
            // be tested here.
            if (!rb.freezeRotation)
                b.body->setAngularVelocity(b.body->getAngularVelocity() +
                                           ToBt(rb.angularVelocityChange_));
            b.body->activate(true);
        }
        rb.impulse_ = rb.velocityChange_ = rb.angularImpulse_ = rb.angularVelocityChange_ =
            glm::vec3(0.0f);
        rb.pending_ = false;
    }
}

void PhysicsWorld::WriteBackBodies() {
    for (Body& b : bodies_) {
        if (!b.inWorld || b.kinematic || !b.body->isActive()) continue;
        const btTransform& tr = b.body->getWorldTransform();
        const glm::quat rot = glm::normalize(ToGlm(tr.getRotation()));
        // Undoes the com offset used when placing the body: with com (0, 1, 0), no rotation and
        // Bullet at y = 5, the object goes to y = 4. Sleeping bodies were skipped above because
        // they haven't moved.
        const glm::vec3 pos = ToGlm(tr.getOrigin()) - rot * b.com;
        Transform* t = b.rb->transform();
        t->SetPositionAndRotation(pos, rot);
        b.matrix = t->localToWorldMatrix();
    }
}

// The watch may be shared with colliders on the same transform, so it is released only once they
// are gone too.
void PhysicsWorld::UnwatchBody(int32_t slot) {
    Body& b = bodies_[static_cast<size_t>(slot)];
    if (b.watch < 0) return;
    watches_[static_cast<size_t>(b.watch)].body = -1;
    ReleaseWatchIfUnused(b.watch);
    b.watch = -1;
}

// Bullet holds the current value while the body is in the world, the component otherwise. The slot
// is used unchecked, so the body must be registered.
glm::vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
    const Body& b = bodies_[static_cast<size_t>(rb.slot_)];
    return b.inWorld ? ToGlm(b.body->getLinearVelocity()) : rb.velocity_;
}

glm::vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
    const Body& b = bodies_[static_cast<size_t>(rb.slot_)];
    return b.inWorld ? ToGlm(b.body->getAngularVelocity()) : rb.angularVelocity_;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const glm::vec3& v) {
    // Stored in the component as well, so a value set while the body is out of the world or
    // kinematic is there for the next rebuild.
    rb.velocity_ = v;
    Body& b = bodies_[static_cast<size_t>(rb.slot_)];
    if (b.inWorld && !b.kinematic) {
        b.body->setLinearVelocity(ToBt(v));
        b.body->activate(true);
    }
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& rb, const glm::vec3& w) {
    rb.angularVelocity_ = w;
    Body& b = bodies_[static_cast<size_t>(rb.slot_)];
    if (b.inWorld && !b.kinematic && !rb.freezeRotation) {
        b.body->setAngularVelocity(ToBt(w));
        b.body->activate(true);
    }
}

// A body outside the world counts as awake, as there is no Bullet state to ask.
bool PhysicsWorld::BodySleeping(const Rigidbody& rb) const {
    const Body& b = bodies_[static_cast<size_t>(rb.slot_)];
    return b.inWorld && b.body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeBody(Rigidbody& rb) {
    Body& b = bodies_[static_cast<size_t>(rb.slot_)];
    if (b.inWorld && !b.kinematic) b.body->activate(true);
}

}  // namespace sw
