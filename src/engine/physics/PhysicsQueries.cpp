/*
 * Answers spatial questions by running Bullet's ray, contact and convex sweep tests with callbacks
 * that filter objects and remember which child was hit. Raycast and OverlapSphere first call
 * SyncRegion for the space they cover; the controller's sweep and ray do not. Each test runs
 * inside a QuietSkip scope, which lets the broadphase pass over quiet objects when the layer mask
 * cannot need them. Afterwards EntryOf turns the hit object and child index into a collider.
 */
#include "engine/physics/PhysicsWorldInternal.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PartitionedBroadphase.h"

// Queries: rays, sphere overlaps and the character controller's sweeps.

namespace sw {

using namespace physics_detail;

namespace {

// What a character controller collides with: solid colliders on layers it meets, not its
// own object's colliders.
bool ControllerAccepts(const btCollisionObject* o, const btCollisionObject* self, int ownerId,
                       uint32_t layerMask) {
    if (o == self || !o->hasContactResponse()) return false;
    const int f = o->getUserIndex2();
    if (f & (kTrigger | kNoCollide)) return false;
    // An ownerId of -1 means no owner, so it must not match other objects that also carry -1.
    if (ownerId >= 0 && o->getUserIndex3() == ownerId) return false;
    // An object on layer 3 passes when the mask has bit 1 << 3 = 8 set.
    return (layerMask & (1u << LayerBits(f))) != 0;
}

// Closest-hit ray for a controller. The caller fills in self, ownerId and layerMask before the
// test; the defaults exclude no object and no layer.
struct ControllerRayCallback final : public btCollisionWorld::ClosestRayResultCallback {
    ControllerRayCallback(const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to) {}
    const btCollisionObject* self = nullptr;
    int ownerId = -1;
    uint32_t layerMask = PhysicsWorld::kAllLayers;
    int childIndex = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ControllerAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), self,
                                 ownerId, layerMask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound, Bullet passes the child's index in m_triangleIndex. Hits arrive only
        // when nearer than the best so far, so the last index stored belongs to the hit that is
        // kept.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

}  // namespace

// Closest-hit sweep that ignores surfaces the motion does not run into. dir must be set before the
// test: with its zero default the dot product is 0 and every hit is rejected.
struct PhysicsWorld::SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to) {}

    const btCollisionObject* self = nullptr;
    int ownerId = -1;
    uint32_t layerMask = kAllLayers;
    btVector3 dir{0, 0, 0};
    int childIndex = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ControllerAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), self,
                                 ownerId, layerMask);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // The normal must be in world space to be compared with dir, so a local one is rotated by
        // the hit object's basis.
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        // Surfaces we slide along or move away from do not stop us.
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        // Stored only after the direction check, so a rejected surface cannot overwrite the index
        // of the accepted hit. Moving along (1, 0, 0) over a floor with normal (0, 1, 0) gives 0
        // and is rejected; moving down gives -1 and is kept.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

namespace {

struct RayCallback final : public btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, QueryTriggers t)
        : ClosestRayResultCallback(from, to), layerMask(mask), triggers(t) {}
    uint32_t layerMask;
    QueryTriggers triggers;
    int childIndex = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask,
                            triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Collects distinct (object, child index) pairs that overlap the query object. The array is fixed
// at 64, and further pairs are dropped once it is full.
struct OverlapCallback final : public btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* q, uint32_t mask, QueryTriggers t)
        : query(q), layerMask(mask), triggers(t) {}
    const btCollisionObject* query;
    uint32_t layerMask;
    QueryTriggers triggers;
    // Hits, as (object, child index); resolved to colliders after the query.
    std::pair<const btCollisionObject*, int> hits[64];
    int count = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask,
                            triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > 0.0f) return 0;
        // The query object may be on either side of the contact, so the other object and its index
        // are taken from the opposite side.
        const bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other =
            firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        const int index = firstIsQuery ? i1 : i0;
        for (int i = 0; i < count; ++i)
            if (hits[i].first == other && hits[i].second == index) return 0;
        if (count < static_cast<int>(std::size(hits))) hits[count++] = {other, index};
        return 0;
    }
};

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers) {
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is rejected along with zero and negative values.
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
    // The cap keeps the end point finite when the caller passes an infinite distance.
    const float distance = std::min(maxDistance, 1e6f);
    const glm::vec3 dir = direction / len;
    // dir may point down any axis, so the corners of the box are sorted per component.
    SyncRegion(glm::min(origin, origin + dir * distance), glm::max(origin, origin + dir * distance),
               layerMask);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * distance);
    RayCallback cb(from, to, layerMask, triggers);
    {
        // The braces matter: the destructor switches skipping off again as soon as the test is
        // done.
        const QuietSkip skip(*this, layerMask);
        world_->rayTest(from, to, cb);
    }
    if (!cb.hasHit()) return false;
    const int32_t e = EntryOf(cb.m_collisionObject, cb.childIndex);
    if (e < 0) return false;
    hit.point = ToGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    // The fraction runs along the capped segment: 0.25 of a 40 unit ray is a distance of 10. hit
    // is written only on success.
    hit.distance = cb.m_closestHitFraction * distance;
    hit.collider = entries_[static_cast<size_t>(e)].collider;
    return true;
}

// Appends to results without clearing it and returns how many were added. If results already holds
// A and the sphere touches A and B, only B is appended and the return value is 1.
int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                std::vector<Collider*>& results, uint32_t layerMask,
                                QueryTriggers triggers) {
    if (!(radius > 0.0f)) return 0;
    SyncRegion(center - glm::vec3(radius), center + glm::vec3(radius), layerMask);
    // One sphere and one query object are shared by all calls, so radius and position are set anew
    // each time and two calls must not overlap.
    querySphere_->setUnscaledRadius(radius);
    queryObject_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(queryObject_.get(), layerMask, triggers);
    {
        const QuietSkip skip(*this, layerMask);
        world_->contactTest(queryObject_.get(), cb);
    }
    int added = 0;
    for (int i = 0; i < cb.count; ++i) {
        const int32_t e = EntryOf(cb.hits[i].first, cb.hits[i].second);
        if (e < 0) continue;
        Collider* c = entries_[static_cast<size_t>(e)].collider;
        // Several hits can lead to one collider, since EntryOf ignores the child index for objects
        // that are not bodies.
        if (std::find(results.begin(), results.end(), c) != results.end()) continue;
        results.push_back(c);
        ++added;
    }
    return added;
}

bool PhysicsWorld::SweepController(const CharacterController& cc, const glm::vec3& from,
                                   const glm::vec3& dir, float distance, SweepHit& hit) {
    if (cc.slot_ < 0 || !(distance > 0.0f)) return false;
    const Entry& e = entries_[static_cast<size_t>(cc.slot_)];
    if (!e.shape || e.binding == Binding::None) return false;
    const btVector3 a = ToBt(from);
    const btVector3 b = ToBt(from + dir * distance);
    SweepCallback cb(a, b);
    cb.self = e.object;
    cb.ownerId = e.ownerId;
    // The controller meets what its own layer meets, not a mask chosen by the caller.
    cb.layerMask = layerMasks_[e.layer];
    cb.dir = ToBt(dir);
    {
        const QuietSkip skip(*this, cb.layerMask);
        world_->convexSweepTest(static_cast<const btConvexShape*>(e.shape),
                                btTransform(btQuaternion::getIdentity(), a),
                                btTransform(btQuaternion::getIdentity(), b), cb, 0.0f);
    }
    if (!cb.hasHit()) return false;
    hit.distance = cb.m_closestHitFraction * distance;
    const float nl = cb.m_hitNormalWorld.length();
    // A zero-length normal cannot be normalized, so the reverse of the motion stands in for it.
    hit.normal = nl > 0.0f ? ToGlm(cb.m_hitNormalWorld / nl) : -dir;
    hit.point = ToGlm(cb.m_hitPointWorld);
    const int32_t other = EntryOf(cb.m_hitCollisionObject, cb.childIndex);
    // Unlike Raycast, a hit that maps to no entry still counts as blocking, so callers must expect
    // a null collider with a true result.
    hit.collider = other >= 0 ? entries_[static_cast<size_t>(other)].collider : nullptr;
    return true;
}

// Same filter and result rules as SweepController, but along a thin ray, so the entry needs no
// shape. dir must again have unit length.
bool PhysicsWorld::RaycastController(const CharacterController& cc, const glm::vec3& from,
                                     const glm::vec3& dir, float distance, SweepHit& hit) {
    if (cc.slot_ < 0 || !(distance > 0.0f)) return false;
    const Entry& e = entries_[static_cast<size_t>(cc.slot_)];
    if (e.binding == Binding::None) return false;
    const btVector3 a = ToBt(from);
    const btVector3 b = ToBt(from + dir * distance);
    ControllerRayCallback cb(a, b);
    cb.self = e.object;
    cb.ownerId = e.ownerId;
    cb.layerMask = layerMasks_[e.layer];
    {
        const QuietSkip skip(*this, cb.layerMask);
        world_->rayTest(a, b, cb);
    }
    if (!cb.hasHit()) return false;
    hit.distance = cb.m_closestHitFraction * distance;
    hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    hit.point = ToGlm(cb.m_hitPointWorld);
    const int32_t other = EntryOf(cb.m_collisionObject, cb.childIndex);
    hit.collider = other >= 0 ? entries_[static_cast<size_t>(other)].collider : nullptr;
    return true;
}

// Passes the controller's entry to SyncEntry after a move; a controller without a slot is ignored.
void PhysicsWorld::ControllerMoved(CharacterController& cc) {
    if (cc.slot_ >= 0) SyncEntry(cc.slot_);
}

}  // namespace sw
