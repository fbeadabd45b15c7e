/*
 * Mirrors the game's colliders and rigid bodies into a Bullet world, steps it at a fixed rate and
 * answers ray, sphere and sweep queries. Components register through the On... calls, which mostly
 * set flags; Sync later compares each component with the copy kept in its Entry or Body slot and
 * binds, moves or rebuilds the Bullet objects. Step syncs, simulates, collects trigger overlaps,
 * writes simulated placements back to the transforms and only then sends the enter callbacks. Ray
 * and sphere queries first bring their own region up to date. These paths share the slots, the
 * layer counts and the quiet classification.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PartitionedBroadphase.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/PaintSource.h"

namespace sw {

namespace {

// Per collision object, in Bullet's user index 2: what the filters need to know without
// touching our tables. User index 1 is the entry or body slot, index 3 the moving root.
enum ObjectBits : int {
    kTrigger = 1 << 0,
    kMoving = 1 << 1,   // has a rigid body or a controller on it or above it
    kDynamic = 1 << 2,  // a simulated rigid body
    kNoCollide = 1 << 3,
    kBodyObject = 1 << 4,  // a rigid body's compound (user index 1 is a body slot)
    // The layer, 0 to 31, sits in bits 8 to 12: a moving trigger on layer 5 has (5 << 8) | 1 | 2 =
    // 1283.
    kLayerShift = 8,
};

// Floor for sphere radii and box half extents, so a zero scale still gives a shape with some size.
constexpr float kMinExtent = 1e-4f;
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.01f;
// Bodies moving slower than this for Bullet's deactivation time fall asleep.
constexpr float kSleepLinear = 0.2f;
constexpr float kSleepAngular = 0.2f;

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// The glm constructor takes w first while btQuaternion takes it last, so the two conversions
// reorder the parts.
glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

int LayerBits(int flags) {
    return (flags >> kLayerShift) & 31;
}

// Puts the smaller slot in the high half, so slots (7, 3) and (3, 7) share one key.
// CollectOverlaps sorts by it and unpacks it again. The casts through uint32_t keep a slot from
// sign-extending into the other half.
uint64_t PairKey(int32_t a, int32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

float MaxAbs(const glm::vec3& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// Bullet damps as v *= (1 - d)^dt; the authored drag means v *= 1 / (1 + drag * dt) per step.
float DampingFor(float drag) {
    // Written as a negated test so that NaN also means no damping.
    if (!(drag > 0.0f)) return 0.0f;
    const float perStep = 1.0f / (1.0f + drag * PhysicsWorld::kFixedStep);
    // Solves (1 - d)^dt = perStep for d. With a step of 0.02 s, for example, drag 1 gives perStep
    // = 1 / 1.02 and d = 1 - (1 / 1.02)^50, about 0.63. The upper limit keeps a huge drag short of
    // 1, which would stop a body dead in one step.
    return std::clamp(1.0f - std::pow(perStep, 1.0f / PhysicsWorld::kFixedStep), 0.0f, 0.999f);
}

btTransform MakeTransform(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Filter shared by Raycast and OverlapSphere, run on the proxy before any shape is tested. It
// reads nothing but user index 2, so those bits must be rewritten whenever an object's layer or
// trigger state changes.
bool QueryAccepts(const btCollisionObject* o, uint32_t layerMask, QueryTriggers triggers) {
    const int f = o->getUserIndex2();
    if (f & kNoCollide) return false;
    if (!(layerMask & (1u << LayerBits(f)))) return false;
    if (triggers == QueryTriggers::Ignore && (f & kTrigger)) return false;
    return true;
}

}  // namespace

// Decides which pairs Bullet tracks at all: pairs involving a trigger when one side moves,
// and solid pairs when one side is simulated; never two colliders of the same moving root.
class PhysicsWorld::OverlapFilter final : public btOverlapFilterCallback {
public:
    // Points at the world's own masks instead of copying them, so a change by SetLayersCollide is
    // seen at the next call; the array must outlive this filter.
    explicit OverlapFilter(const uint32_t* masks) : masks_(masks) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const int fa = a->getUserIndex2();
        const int fb = b->getUserIndex2();
        if ((fa | fb) & kNoCollide) return false;
        // Reading one side is enough because SetLayersCollide writes both halves of the matrix.
        if (!(masks_[LayerBits(fa)] & (1u << LayerBits(fb)))) return false;
        // -1 means there is no moving root, so two such objects do not count as siblings.
        const int oa = a->getUserIndex3();
        if (oa >= 0 && oa == b->getUserIndex3()) return false;
        // A character capsule, for example, has kMoving but not kDynamic: it pairs with triggers
        // and simulated bodies, but not with a static wall. It finds walls through SweepController
        // instead.
        if ((fa | fb) & kTrigger) return ((fa | fb) & kMoving) != 0;
        return ((fa | fb) & kDynamic) != 0;
    }

private:
    const uint32_t* masks_;
};

// Bullet refreshes the bounds of every active object before each step. The world's own sync
// keeps those of colliders and kinematic bodies current (only the game moves them, and never
// during a step), so only simulated bodies are left to Bullet.
class PhysicsWorld::DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(PhysicsWorld& owner, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), owner_(owner) {}

    void updateAabbs() override {
        // Sleeping bodies have not moved, so their recorded bounds still hold.
        for (const Body& b : owner_.bodies_)
            if (b.inWorld && !b.kinematic && b.body->isActive()) updateSingleAabb(b.body);
    }

private:
    PhysicsWorld& owner_;
};

// Owns the geometry that a concave Bullet shape points into: the array refers to the two vectors
// and the tree refers to the array, so none of them may be resized or freed while the entry's
// shape lives. Members are destroyed from the bottom up, so the tree goes before what it reads,
// and DestroyShape deletes the shape itself before this.
struct PhysicsWorld::MeshData {
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

namespace {

// What a character controller collides with: solid colliders on layers it meets, not its
// own object's colliders.
bool ControllerAccepts(const btCollisionObject* o, const btCollisionObject* self, int ownerId,
                       uint32_t layerMask) {
    if (o == self || !o->hasContactResponse()) return false;
    const int f = o->getUserIndex2();
    if (f & (kTrigger | kNoCollide)) return false;
    // Colliders below the controller get the same owner id through MoverOf, so this skips the
    // character's other parts as well as the capsule itself.
    if (ownerId >= 0 && o->getUserIndex3() == ownerId) return false;
    return (layerMask & (1u << LayerBits(f))) != 0;
}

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
        // For a convex child of a compound, Bullet passes the child's index in m_triangleIndex.
        // Bullet calls this only for a hit nearer than the closest so far, so overwriting is
        // right, and writing -1 when there is no shape info drops the index of an earlier, farther
        // hit.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

}  // namespace

struct PhysicsWorld::SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to) {}

    const btCollisionObject* self = nullptr;
    int ownerId = -1;
    uint32_t layerMask = kAllLayers;
    // Must be set before the sweep: with this zero default the dot product below is 0, which is
    // above -1e-4, and every hit would be passed over.
    btVector3 dir{0, 0, 0};
    int childIndex = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ControllerAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), self,
                                 ownerId, layerMask);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // The normal may come in the hit object's own frame; it has to be turned into world space
        // before it is compared with dir.
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        // Surfaces we slide along or move away from do not stop us.
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        // Recorded only after the test above, so a surface that is passed over does not replace
        // the index that belongs to the standing hit.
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
        // Bullet also reports points that are near but still apart; those are not touching.
        if (cp.getDistance() > 0.0f) return 0;
        // The query may arrive as either side of the pair, so find it first and take the object
        // and index from the other side.
        const bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other =
            firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        const int index = firstIsQuery ? i1 : i0;
        // Several contact points on one child collapse into one hit. One collider under different
        // indices, such as two triangles of a mesh, stays twice here and is merged in
        // OverlapSphere.
        for (int i = 0; i < count; ++i)
            if (hits[i].first == other && hits[i].second == index) return 0;
        // The room is fixed so that a query does not allocate; once 64 hits are stored, further
        // ones are left out.
        if (count < static_cast<int>(std::size(hits))) hits[count++] = {other, index};
        return 0;
    }
};

}  // namespace

// Builds the pieces in the order they need each other: the dispatcher takes the configuration, and
// the world takes all the others as raw pointers. The frame hook comes last, when everything Step
// uses exists.
PhysicsWorld::PhysicsWorld() {
    for (uint32_t& m : layerMasks_) m = kAllLayers;
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    // The broadphase keeps this pointer and calls Quiet whenever it makes a proxy, so the layer
    // masks filled in above must be ready before the first object is added.
    broadphase_ = std::make_unique<PartitionedBroadphase>(
        [](const void* self, const btCollisionObject& o) {
            return static_cast<const PhysicsWorld*>(self)->Quiet(o.getUserIndex2());
        },
        this);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<DynamicsWorld>(*this, dispatcher_.get(), broadphase_.get(),
                                             solver_.get(), config_.get());
    world_->setGravity(ToBt(gravity_));
    // Static colliders sleep; we refresh their bounds ourselves when they move.
    world_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<OverlapFilter>(layerMasks_);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    emptyShape_ = std::make_unique<btEmptyShape>();
    // One sphere and one object serve all OverlapSphere calls, resized and moved for each. The
    // object is never added to the world, and slot -1 makes EntryOf answer "no collider" for it.
    querySphere_ = std::make_unique<btSphereShape>(1.0f);
    queryObject_ = std::make_unique<btCollisionObject>();
    queryObject_->setCollisionShape(querySphere_.get());
    queryObject_->setUserIndex(-1);
    queryObject_->setUserIndex2(kNoCollide);
    queryObject_->setUserIndex3(-1);

    // Room for ordinary scenes up front, so that play seldom allocates; larger scenes still work,
    // the vectors just grow.
    entries_.reserve(256);
    bodies_.reserve(64);
    overlaps_.reserve(256);
    seen_.reserve(256);
    regionScratch_.reserve(256);
    enters_.reserve(64);
    dispatching_.reserve(64);
    receivers_.reserve(16);
    hook_ = Engine::Current().AddHook(FramePhase::Physics,
                                      [this] { Step(Engine::Current().clock().deltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
    // At shutdown the engine may be gone already, and its hooks with it.
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(hook_);
    for (int32_t i = 0; i < static_cast<int32_t>(bodies_.size()); ++i) {
        Body& b = bodies_[static_cast<size_t>(i)];
        if (!b.rb && !b.body) continue;
        if (b.inWorld) world_->removeRigidBody(b.body);
        // The component may outlive the world: without a slot, its later disable and destroy calls
        // return at once.
        if (b.rb) {
            b.rb->world_ = nullptr;
            b.rb->slot_ = -1;
        }
        delete b.body;
        delete b.compound;
    }
    for (Entry& e : entries_) {
        // A collider that became part of a body can still own an object from an earlier binding
        // that is no longer in the world, hence the test for a proxy.
        if (e.object && e.object->getBroadphaseHandle()) world_->removeCollisionObject(e.object);
        if (e.collider) {
            e.collider->world_ = nullptr;
            e.collider->slot_ = -1;
        }
        // The object goes before its shape, because it points at it.
        delete e.object;
        DestroyShape(e);
    }
    // The world holds raw pointers to the solver, broadphase and dispatcher, so it must go before
    // them, whatever the order of the members.
    world_.reset();
}

// ---------------------------------------------------------------------------------------
// Registration

int32_t PhysicsWorld::AllocEntry(Collider& c) {
    int32_t slot;
    // Freed slots are used first. A slot number is stored in Bullet's user indices and in the
    // overlap keys, so entries are never moved to other slots; but a reference to an entry breaks
    // when the vector grows here.
    if (!freeEntries_.empty()) {
        slot = freeEntries_.back();
        freeEntries_.pop_back();
    } else {
        slot = static_cast<int32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[static_cast<size_t>(slot)];
    e = Entry{};
    e.collider = &c;
    e.go = c.gameObject();
    e.object3d = c.transform();
    e.ref = Ref<Collider>(&c);
    e.kind = c.shapeType();
    c.world_ = this;
    c.slot_ = slot;
    return slot;
}

// The order matters. Unbind needs the object and shape alive. ForgetOverlaps must run before the
// slot is handed out again, or a new collider there would inherit the old pairs and miss its first
// enter event. The shape goes after the object that points at it.
void PhysicsWorld::FreeEntry(int32_t slot) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    Unbind(slot);
    ForgetOverlaps(slot);
    delete e.object;
    e.object = nullptr;
    DestroyShape(e);
    if (e.collider) {
        e.collider->world_ = nullptr;
        e.collider->slot_ = -1;
    }
    e = Entry{};
    freeEntries_.push_back(slot);
}

void PhysicsWorld::OnColliderEnabled(Collider& c) {
    if (c.slot_ < 0) AllocEntry(c);
    Entry& e = entries_[static_cast<size_t>(c.slot_)];
    // A second call must stop here, or a capsule would be counted twice as a mover and never fully
    // removed.
    if (e.wanted) return;
    e.wanted = true;
    structureDirty_ = true;
    // A character controller makes its object a mover even without a rigid body, so colliders on
    // it or below it follow it as moving objects.
    if (e.kind == ColliderShape::Capsule) AddMover(c.gameObject(), nullptr);
}

// Unlike enabling, which waits for the next sync, this takes effect at once: the collider leaves
// Bullet and its overlaps are forgotten, so enabling it again inside a trigger reports a new
// enter. The slot and the shape are kept for that moment.
void PhysicsWorld::OnColliderDisabled(Collider& c) {
    if (c.slot_ < 0) return;
    Entry& e = entries_[static_cast<size_t>(c.slot_)];
    if (!e.wanted) return;
    e.wanted = false;
    Unbind(c.slot_);
    ForgetOverlaps(c.slot_);
    if (e.kind == ColliderShape::Capsule) RemoveMover(c.gameObject(), nullptr);
}

void PhysicsWorld::OnColliderDestroyed(Collider& c) {
    if (c.slot_ < 0) return;
    OnColliderDisabled(c);
    FreeEntry(c.slot_);
}

// Nothing is recorded about which collider changed: the flag turns the next region query into a
// full Sync, and that compares the parameters of the entries itself.
void PhysicsWorld::OnColliderChanged(Collider&) {
    structureDirty_ = true;
}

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
        bodies_[static_cast<size_t>(slot)] = Body{};
        bodies_[static_cast<size_t>(slot)].rb = &rb;
        rb.world_ = this;
        rb.slot_ = slot;
    }
    Body& b = bodies_[static_cast<size_t>(rb.slot_)];
    if (b.wanted) return;
    b.wanted = true;
    structureDirty_ = true;
    // Forces a full rebuild at the next SyncBody, since the Bullet body is either not made yet or
    // out of the world.
    b.dirty = true;
    AddMover(rb.gameObject(), &rb);
}

// The Bullet body is kept but leaves the world, with its velocities saved in the component. Its
// colliders stay listed as children until the next Sync finds them another mover or makes them
// static.
void PhysicsWorld::OnBodyDisabled(Rigidbody& rb) {
    if (rb.slot_ < 0) return;
    Body& b = bodies_[static_cast<size_t>(rb.slot_)];
    if (!b.wanted) return;
    b.wanted = false;
    structureDirty_ = true;
    RemoveBodyFromWorld(b);
    RemoveMover(rb.gameObject(), &rb);
}

void PhysicsWorld::OnBodyDestroyed(Rigidbody& rb) {
    if (rb.slot_ < 0) return;
    OnBodyDisabled(rb);
    const int32_t slot = rb.slot_;
    // Each Unbind takes one child off the list, so the loop below ends. It must run before the
    // compound is deleted, because Unbind removes the child's shape from it.
    Body& b = bodies_[static_cast<size_t>(slot)];
    while (!b.children.empty()) Unbind(b.children.back());
    delete b.body;
    delete b.compound;
    rb.world_ = nullptr;
    rb.slot_ = -1;
    bodies_[static_cast<size_t>(slot)] = Body{};
    freeBodies_.push_back(slot);
}

void PhysicsWorld::AddMover(const GameObject* go, Rigidbody* rb) {
    structureDirty_ = true;
    // Inserting or erasing shifts the records that entries cache by pointer; the new version makes
    // MoverOf look them up again.
    ++moversVersion_;
    auto it = std::lower_bound(movers_.begin(), movers_.end(), go,
                               [](const Mover& m, const GameObject* o) { return m.object < o; });
    // The list is sorted by object address, which the binary searches rely on. An object with a
    // controller and a rigid body has one record with count 2.
    if (it == movers_.end() || it->object != go) it = movers_.insert(it, Mover{go, nullptr, 0});
    ++it->count;
    if (rb && !it->rb) it->rb = rb;
}

void PhysicsWorld::RemoveMover(const GameObject* go, Rigidbody* rb) {
    structureDirty_ = true;
    ++moversVersion_;
    auto it = std::lower_bound(movers_.begin(), movers_.end(), go,
                               [](const Mover& m, const GameObject* o) { return m.object < o; });
    if (it == movers_.end() || it->object != go) return;
    // If a controller remains on the object, the record stays with a null body, and the colliders
    // below turn from child shapes into separate moving objects at the next sync.
    if (rb && it->rb == rb) it->rb = nullptr;
    if (--it->count <= 0) movers_.erase(it);
}

const PhysicsWorld::Mover* PhysicsWorld::FindMover(const GameObject* go) const {
    auto it = std::lower_bound(movers_.begin(), movers_.end(), go,
                               [](const Mover& m, const GameObject* o) { return m.object < o; });
    return it != movers_.end() && it->object == go ? &*it : nullptr;
}

// Remembers the nearest mover per entry until the movers or the object hierarchy change. A null
// answer is remembered too, so static colliders do not walk up their parents on each sync.
const PhysicsWorld::Mover* PhysicsWorld::MoverOf(Entry& e) const {
    const uint64_t hierarchy = GameObject::HierarchyVersion();
    if (e.moversSeen != moversVersion_ || e.hierarchySeen != hierarchy) {
        e.mover = MoverOf(e.go);
        e.moversSeen = moversVersion_;
        e.hierarchySeen = hierarchy;
    }
    return e.mover;
}

const PhysicsWorld::Mover* PhysicsWorld::MoverOf(const GameObject* go) const {
    if (movers_.empty()) return nullptr;
    // The nearest one wins: a collider under a hand that has its own body belongs to the hand, not
    // to the character above it.
    for (const GameObject* o = go; o; o = o->parentObject())
        if (const Mover* m = FindMover(o)) return m;
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Binding entries to Bullet

int PhysicsWorld::FilterFlags(const Entry& e) const {
    // Reads the entry's layer, trigger flag and binding, so set those first. It serves only
    // colliders with a Bullet object of their own; a body's bits are put together in RebuildBody.
    int f = e.layer << kLayerShift;
    if (e.trigger) f |= kTrigger;
    if (e.binding == Binding::Moving) f |= kMoving;
    return f;
}

// Expects an unbound entry whose shape, placement, trigger flag, owner and layer are already
// current, as SyncEntry leaves them. Binding::None merely records that the collider is out of the
// world.
void PhysicsWorld::Bind(int32_t slot, Binding binding, int32_t body) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    e.binding = binding;
    if (binding == Binding::Static || binding == Binding::Moving) {
        if (!e.object) e.object = new btCollisionObject();
        e.object->setCollisionShape(e.shape);
        int flags = binding == Binding::Static ? btCollisionObject::CF_STATIC_OBJECT
                                               : btCollisionObject::CF_KINEMATIC_OBJECT;
        if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.object->setCollisionFlags(flags);
        e.object->setUserIndex(slot);
        e.object->setUserIndex2(FilterFlags(e));
        e.object->setUserIndex3(e.ownerId);
        // The centre is scaled first and then turned: centre (0, 1, 0) at scale 2 on an unturned
        // object lies 2 units above it. Capsules ignore the object's rotation and stay upright.
        const glm::vec3 offset = e.rotation * (e.centerApplied * e.scale);
        const glm::quat rot =
            e.kind == ColliderShape::Capsule ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : e.rotation;
        const btTransform t = MakeTransform(e.position + offset, rot);
        e.object->setWorldTransform(t);
        e.object->setInterpolationWorldTransform(t);
        // Count the object and set its user bits before adding it: the add makes the proxy, and
        // that asks Quiet, which reads both.
        ++layerObjects_[e.layer];
        world_->addCollisionObject(e.object, btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
        // Bullet tests a pair only if one side is awake. Movers therefore never sleep, while
        // static colliders rest and leave it to the other side.
        e.object->forceActivationState(binding == Binding::Static ? ISLAND_SLEEPING
                                                                  : DISABLE_DEACTIVATION);
    } else if (binding == Binding::Child) {
        Body& b = bodies_[static_cast<size_t>(body)];
        e.body = body;
        // No place in the compound yet: the dirty flag makes SyncBody rebuild the body, and
        // LayoutBody then gives out the indices.
        e.childIndex = -1;
        b.children.push_back(slot);
        b.dirty = true;
    }
}

void PhysicsWorld::Unbind(int32_t slot) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    if (e.deferred) {
        e.deferred = false;
        --deferredEntries_;
    }
    if (e.binding == Binding::Static || e.binding == Binding::Moving) {
        if (e.object->getBroadphaseHandle()) {
            // Must come before the removal, while the proxy still has bounds; otherwise a body
            // asleep on a vanishing collider would stay hanging in the air.
            WakeBodiesNear(*e.object);
            world_->removeCollisionObject(e.object);
            --layerObjects_[e.layer];
        }
    } else if (e.binding == Binding::Child) {
        Body& b = bodies_[static_cast<size_t>(e.body)];
        if (e.childIndex >= 0 && b.compound) {
            // Bullet fills the hole with the last child; mirror that in our child order.
            const int last = b.compound->getNumChildShapes() - 1;
            // With children 0 to 3 and index 1 removed, Bullet moves shape 3 to place 1, so the
            // entry that held 3 must now hold 1.
            b.compound->removeChildShapeByIndex(e.childIndex);
            for (int32_t other : b.children) {
                Entry& o = entries_[static_cast<size_t>(other)];
                if (o.childIndex == last) o.childIndex = e.childIndex;
            }
        }
        b.children.erase(std::find(b.children.begin(), b.children.end(), slot));
        b.dirty = true;
    }
    // The shape and the Bullet object stay with the entry for a later Bind.
    e.binding = Binding::None;
    e.body = -1;
    e.childIndex = -1;
}

// Compares recorded bounds, not exact shapes, so it may wake a body that does not touch. The
// bounds are those at the time of the call, which is why a moved collider needs one call before
// and one after its update.
void PhysicsWorld::WakeBodiesNear(const btCollisionObject& object) {
    const btBroadphaseProxy* p = object.getBroadphaseHandle();
    if (!p) return;
    for (Body& b : bodies_) {
        if (!b.inWorld || b.kinematic || b.body->isActive()) continue;
        const btBroadphaseProxy* q = b.body->getBroadphaseHandle();
        if (q && TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, q->m_aabbMin, q->m_aabbMax))
            b.body->activate(true);
    }
}

// ---------------------------------------------------------------------------------------
// Shapes

glm::vec4 PhysicsWorld::DesiredParams(const Entry& e, const glm::vec3& scale) const {
    // The numbers that describe the shape at this scale; SyncEntry compares them with e.params to
    // see whether the shape must change. A box of size (1, 2, 4) at scale (2, 1, -1) gives half
    // extents (1, 1, 2).
    switch (e.kind) {
        case ColliderShape::Sphere: {
            const auto& s = static_cast<const SphereCollider&>(*e.collider);
            // A sphere cannot be stretched, so the largest axis counts: radius 0.5 at scale (1, 3,
            // -2) gives 1.5.
            return {std::max(std::fabs(s.radius) * MaxAbs(scale), kMinExtent), 0, 0, 0};
        }
        case ColliderShape::Box: {
            const auto& b = static_cast<const BoxCollider&>(*e.collider);
            const glm::vec3 he = glm::max(glm::abs(b.size * scale) * 0.5f, glm::vec3(kMinExtent));
            return {he, 0};
        }
        case ColliderShape::Capsule: {
            const auto& cc = static_cast<const CharacterController&>(*e.collider);
            float r, halfSegment;
            cc.CapsuleSize(scale, r, halfSegment);
            return {r, halfSegment, 0, 0};
        }
        case ColliderShape::Mesh:
            return {scale, 0};
    }
    return {};
}

bool PhysicsWorld::MeshConvexFor(Entry& e) const {
    const auto& m = static_cast<const MeshCollider&>(*e.collider);
    if (m.convex) return true;
    // Bullet cannot simulate concave shapes; a simulated body gets the hull.
    if (e.collider->isTrigger) return false;
    // Only solid meshes get this far. The answer flips when the owning body switches between
    // kinematic and simulated, and SyncEntry then rebuilds the shape.
    const Mover* mover = MoverOf(e);
    return mover && mover->rb && !mover->rb->isKinematic;
}

// Expects that the old shape is already destroyed. On false, e.shape stays null and the caller
// notes the failure, so a bad mesh is not checked again on each sync. Only meshes can fail.
bool PhysicsWorld::BuildShape(Entry& e, const glm::vec3& scale, bool convex) {
    const glm::vec4 p = DesiredParams(e, scale);
    switch (e.kind) {
        case ColliderShape::Sphere:
            e.shape = new btSphereShape(p.x);
            break;
        case ColliderShape::Box:
            e.shape = new btBoxShape(btVector3(p.x, p.y, p.z));
            break;
        case ColliderShape::Capsule:
            e.shape = new btCapsuleShape(p.x, 2.0f * p.y);
            break;
        case ColliderShape::Mesh: {
            auto& m = static_cast<MeshCollider&>(*e.collider);
            // Recorded before the checks, so that a mesh that fails them is left alone until its
            // revision changes.
            e.meshRevision = m.meshRevision();
            e.meshConvex = convex;
            // A mesh with no data yet is no error: it just has no shape, and nothing is logged.
            if (m.vertices().empty() && m.indices().empty()) return false;
            const std::string problem = m.Validate();
            if (!problem.empty()) {
                if (!e.meshWarned)
                    Log::Error("MeshCollider on '" + m.gameObject()->name() + "': " + problem);
                // One message per entry, however many revisions of the mesh fail.
                e.meshWarned = true;
                return false;
            }
            auto data = std::make_unique<MeshData>();
            data->vertices.reserve(m.vertices().size() * 3);
            for (const glm::vec3& v : m.vertices()) {
                data->vertices.push_back(v.x);
                data->vertices.push_back(v.y);
                data->vertices.push_back(v.z);
            }
            if (convex) {
                auto* hull =
                    new btConvexHullShape(data->vertices.data(),
                                          static_cast<int>(m.vertices().size()), 3 * sizeof(float));
                hull->optimizeConvexHull();
                hull->setMargin(kHullMargin);
                e.shape = hull;
            } else {
                data->indices.assign(m.indices().begin(), m.indices().end());
                data->array = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(data->indices.size() / 3), data->indices.data(),
                    3 * static_cast<int>(sizeof(int)), static_cast<int>(m.vertices().size()),
                    data->vertices.data(), 3 * static_cast<int>(sizeof(float)));
                // The tree is built once, without scale, and the wrapper applies the scale. A
                // later scale change then goes through setLocalScaling in UpdateShape and does not
                // rebuild the tree.
                data->bvh = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
                e.shape = new btScaledBvhTriangleMeshShape(data->bvh.get(), ToBt(scale));
            }
            // Only the pointer moves; the data keeps its address, which the Bullet shape relies
            // on.
            e.mesh = std::move(data);
            break;
        }
    }
    e.params = glm::vec4(-1.0f);
    // The constructors leave Bullet's default margins on spheres, boxes and meshes alike; going
    // through UpdateShape makes a new shape end up the same as a resized one.
    UpdateShape(e, p, scale);
    return true;
}

void PhysicsWorld::UpdateShape(Entry& e, const glm::vec4& p, const glm::vec3& scale) {
    switch (e.kind) {
        case ColliderShape::Sphere:
            static_cast<btSphereShape*>(e.shape)->setUnscaledRadius(p.x);
            break;
        case ColliderShape::Box: {
            // The margin lies inside the box; keep it small against thin boxes.
            auto* box = static_cast<btBoxShape*>(e.shape);
            // Half extents (1, 0.05, 1) give min(0.04, 0.2 * 0.05) = 0.01. The core becomes (0.99,
            // 0.04, 0.99) and the outer size stays as asked.
            const float margin = std::min(kBoxMargin, 0.2f * std::min({p.x, p.y, p.z}));
            box->setMargin(margin);
            // Must follow setMargin, because btBoxShape's version also adjusts the stored
            // dimensions for the change of margin.
            box->setImplicitShapeDimensions(btVector3(p.x - margin, p.y - margin, p.z - margin));
            break;
        }
        case ColliderShape::Capsule: {
            // A capsule is a segment with its whole radius as margin.
            auto* capsule = static_cast<btCapsuleShape*>(e.shape);
            capsule->setImplicitShapeDimensions(btVector3(p.x, p.y, p.x));
            // Names the base class to set the margin directly, past btCapsuleShape's own
            // setMargin.
            capsule->btConvexInternalShape::setMargin(p.x);
            break;
        }
        case ColliderShape::Mesh:
            e.shape->setLocalScaling(ToBt(scale));
            break;
    }
    e.params = p;
}

void PhysicsWorld::DestroyShape(Entry& e) {
    delete e.shape;
    e.shape = nullptr;
    e.mesh.reset();
}

// ---------------------------------------------------------------------------------------
// Sync

void PhysicsWorld::Sync() {
    // The flag also makes SyncRegion return early, so a query made during a sync uses what is
    // there and does not start another.
    if (syncing_) return;
    syncing_ = true;
    // Cleared before the work, so a change reported during the pass leaves the flag set for the
    // next one.
    structureDirty_ = false;
    // Each collider's sync reads its component, object and transform, scattered in memory:
    // ask for those of a collider a few places ahead while this one is done.
    constexpr size_t kAhead = 6;
    const auto prefetch = [](const Entry& e) {
        if (!e.collider) return;
        const auto* c = reinterpret_cast<const char*>(e.collider);
        const auto* o = reinterpret_cast<const char*>(e.go);
        const auto* t = reinterpret_cast<const char*>(e.object3d);
        for (int line = 0; line < 3; ++line) {
            __builtin_prefetch(c + 64 * line);
            __builtin_prefetch(o + 64 * line);
            __builtin_prefetch(t + 64 * line);
        }
    };
    const size_t count = entries_.size();
    for (size_t i = 0; i < std::min(count, kAhead); ++i) prefetch(entries_[i]);
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) prefetch(entries_[i + kAhead]);
        const Entry& e = entries_[i];
        if (e.collider && (e.wanted || e.binding != Binding::None))
            SyncEntry(static_cast<int32_t>(i), true);
    }
    // Bodies come after the colliders, because their layout reads the shapes and placements that
    // SyncEntry has just refreshed.
    for (int32_t i = 0; i < static_cast<int32_t>(bodies_.size()); ++i)
        if (bodies_[static_cast<size_t>(i)].rb && bodies_[static_cast<size_t>(i)].wanted)
            SyncBody(i);
    // A layer has gained its first object or lost its last, so the quiet answers given when the
    // proxies were made may no longer hold.
    if (PopulatedLayers() != classifiedFor_) Reclassify();
    syncing_ = false;
}

uint32_t PhysicsWorld::PopulatedLayers() const {
    uint32_t bits = 0;
    for (int i = 0; i < 32; ++i)
        if (layerObjects_[i] > 0) bits |= 1u << i;
    return bits;
}

// If layer 9 meets only layer 3 and nothing is on layer 3, the objects on layer 9 are quiet until
// something arrives there.
bool PhysicsWorld::Quiet(int flags) const {
    // The layer masks are symmetric: nothing in the world is on a layer that this one meets.
    return (flags & kNoCollide) || (layerMasks_[LayerBits(flags)] & PopulatedLayers()) == 0;
}

bool PhysicsWorld::QueryMissesQuiet(uint32_t layerMask) const {
    const uint32_t populated = PopulatedLayers();
    // Until Reclassify has run for the present set of layers, the two trees may not match the
    // masks, so the quiet tree has to be searched too.
    if (populated != classifiedFor_) return false;
    // One populated layer in the query that meets no populated layer is enough to need the quiet
    // tree.
    for (int l = 0; l < 32; ++l)
        if ((layerMask & (1u << l)) && layerObjects_[l] > 0 && (layerMasks_[l] & populated) == 0)
            return false;
    // What else is quiet has no collider, and queries reject those.
    return true;
}

// Guard around a single Bullet query. If the quiet tree may hold hits, the placements that Sync
// put off are applied first; otherwise both that work and the tree are skipped. The destructor
// clears the flag outright and does not restore an earlier value, so two guards must not overlap.
PhysicsWorld::QuietSkip::QuietSkip(PhysicsWorld& world, uint32_t layerMask)
    : broadphase_(*world.broadphase_) {
    const bool skip = world.QueryMissesQuiet(layerMask);
    if (!skip) world.CatchUpDeferred();
    broadphase_.SetQueriesSkipQuiet(skip);
}

void PhysicsWorld::CatchUpDeferred() {
    if (deferredEntries_ == 0) return;
    const bool wasSyncing = syncing_;
    syncing_ = true;
    // SyncEntry clears the mark and lowers the count, so the loop stops at the last waiting entry.
    // A marked entry still has its collider, since Unbind removes the mark before a slot is freed.
    for (int32_t i = 0; i < static_cast<int32_t>(entries_.size()) && deferredEntries_ > 0; ++i)
        if (entries_[static_cast<size_t>(i)].deferred) SyncEntry(i, false);
    syncing_ = wasSyncing;
}

PhysicsWorld::QuietSkip::~QuietSkip() {
    broadphase_.SetQueriesSkipQuiet(false);
}

void PhysicsWorld::Reclassify() {
    // Remembering the set keeps Sync from running this again until a layer fills or empties. Only
    // proxies whose answer changed are made anew, as that drops their pairs and searches for them
    // again.
    classifiedFor_ = PopulatedLayers();
    auto refresh = [this](btCollisionObject* o) {
        const btBroadphaseProxy* p = o ? o->getBroadphaseHandle() : nullptr;
        if (p && PartitionedBroadphase::IsQuiet(p) != Quiet(o->getUserIndex2()))
            world_->refreshBroadphaseProxy(o);
    };
    for (int32_t i = 0; i < static_cast<int32_t>(entries_.size()); ++i) {
        Entry& e = entries_[static_cast<size_t>(i)];
        if (e.binding != Binding::Static && e.binding != Binding::Moving) continue;
        refresh(e.object);
        // It may pair from now on: bring its placement up to date before the step.
        if (e.deferred && !PartitionedBroadphase::IsQuiet(e.object->getBroadphaseHandle()))
            SyncEntry(i, false);
    }
    for (Body& b : bodies_)
        if (b.inWorld) refresh(b.body);
}

// A cheaper sync for queries: it refreshes only what lies in the box. Candidates are found by the
// bounds Bullet holds at that moment, not by the transforms, and pending structural changes lead
// to a full Sync instead.
void PhysicsWorld::SyncRegion(const glm::vec3& min, const glm::vec3& max, uint32_t layerMask) {
    if (structureDirty_) {
        Sync();
        return;
    }
    if (syncing_) return;
    struct Collect final : btBroadphaseAabbCallback {
        std::vector<int32_t>* out;
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // Body 3 becomes -2 - 3 = -5, and -2 - (-5) gives 3 again; -1 stays free to mean "no
            // slot".
            const int slot = o->getUserIndex();
            // Bodies as -2 - slot, entries as their slot.
            if (slot >= 0) out->push_back(o->getUserIndex2() & kBodyObject ? -2 - slot : slot);
            return true;
        }
    } collect;
    regionScratch_.clear();
    collect.out = &regionScratch_;
    {
        // The guard ends with this block, before the entries are synced. Making it may itself
        // apply waiting placements, so the box test sees current bounds.
        const QuietSkip skip(*this, layerMask);
        broadphase_->aabbTest(ToBt(min), ToBt(max), collect);
    }
    // A body's colliders first: its shape is placed from their transforms.
    const size_t found = regionScratch_.size();
    // The list grows inside the loop, so the end is fixed beforehand and elements are read by
    // index; an iterator would break when the vector moves.
    for (size_t i = 0; i < found; ++i)
        if (const int32_t s = regionScratch_[i]; s < 0)
            for (int32_t child : bodies_[static_cast<size_t>(-2 - s)].children)
                regionScratch_.push_back(child);
    syncing_ = true;
    for (int32_t s : regionScratch_)
        if (s >= 0 && entries_[static_cast<size_t>(s)].collider) SyncEntry(s);
    for (int32_t s : regionScratch_)
        if (s < 0)
            if (Body& b = bodies_[static_cast<size_t>(-2 - s)]; b.rb && b.wanted) SyncBody(-2 - s);
    syncing_ = false;
}

// Brings one collider's Bullet side in line with its component. It works out the wanted binding,
// refreshes the stored placement, builds or resizes the shape, and then either rebinds or patches
// the existing object. Rebinding drops the object's pairs, so it is kept for changes of binding,
// body, trigger state or owner and for a new shape.
void PhysicsWorld::SyncEntry(int32_t slot, bool mayDefer) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    Collider& c = *e.collider;
    GameObject* go = c.gameObject();
    const bool trigger = c.isTrigger && e.kind != ColliderShape::Capsule;
    const int layer = go->layer() & 31;

    Binding want = Binding::None;
    int32_t wantBody = -1;
    int owner = -1;
    if (e.wanted) {
        // A controller is its own moving object even below a rigid body; it never becomes a child
        // shape.
        if (e.kind == ColliderShape::Capsule) {
            want = Binding::Moving;
            owner = static_cast<int>(go->InstanceSlot());
        } else if (const Mover* m = MoverOf(e)) {
            owner = static_cast<int>(m->object->InstanceSlot());
            // Bullet marks contact response per object, so a trigger cannot share a compound with
            // solid parts. It stays a separate object that follows its transform.
            if (m->rb && !trigger) {
                want = Binding::Child;
                wantBody = m->rb->slot_;
            } else {
                want = Binding::Moving;
            }
        } else {
            want = Binding::Static;
        }
    }

    // A quiet moving collider matters to queries only: its placement and shape wait until a
    // query may see it, as long as nothing that decides how it is bound has changed.
    if (mayDefer && e.binding == Binding::Moving && want == Binding::Moving &&
        trigger == e.trigger && owner == e.ownerId && layer == e.layer &&
        PartitionedBroadphase::IsQuiet(e.object->getBroadphaseHandle())) {
        // The stored matrix is left old on purpose: the later sync then still sees the difference
        // and applies the move.
        if (!e.deferred) {
            e.deferred = true;
            ++deferredEntries_;
        }
        return;
    }
    if (e.deferred) {
        e.deferred = false;
        --deferredEntries_;
    }

    Transform* t = go->transform();
    const glm::mat4& m = t->localToWorldMatrix();
    bool moved = false;
    // A comparison of raw bytes, so 0 and -0 count as different; that costs one needless update at
    // most. If nothing differs, position, rotation and scale need not be worked out.
    if (std::memcmp(&m, &e.matrix, sizeof(glm::mat4)) != 0) {
        e.matrix = m;
        const glm::vec3 position(m[3]);
        const glm::quat rotation = t->rotation();
        const glm::vec3 scale = t->lossyScale();
        // Turning a centred sphere changes nothing Bullet sees (spinning pickups).
        const bool rotationMatters = e.kind != ColliderShape::Sphere || c.center != glm::vec3(0.0f);
        moved = position != e.position || scale != e.scale ||
                (rotationMatters && rotation != e.rotation);
        e.position = position;
        e.rotation = rotation;
        e.scale = scale;
    }

    bool shapeChanged = false;
    if (want != Binding::None) {
        // After a failure the shape is not tried again here; for a mesh, a new revision below is
        // what asks for another attempt.
        bool rebuild = !e.shape && !e.shapeFailed;
        if (e.kind == ColliderShape::Mesh) {
            const auto& mesh = static_cast<const MeshCollider&>(c);
            if (mesh.meshRevision() != e.meshRevision ||
                (e.shape && MeshConvexFor(e) != e.meshConvex))
                rebuild = true;
        }
        if (rebuild) {
            // Bullet must let go of the shape before it is deleted. This also sets the binding to
            // None, so the comparison further down binds the new shape.
            Unbind(slot);
            DestroyShape(e);
            e.shapeFailed =
                !BuildShape(e, e.scale, e.kind == ColliderShape::Mesh && MeshConvexFor(e));
            shapeChanged = true;
        } else if (e.shape) {
            const glm::vec4 p = DesiredParams(e, e.scale);
            if (p != e.params) {
                UpdateShape(e, p, e.scale);
                shapeChanged = true;
            }
        }
        // A collider without a shape stays registered but is kept out of Bullet.
        if (!e.shape) want = Binding::None;
    }
    const bool centerChanged = c.center != e.centerApplied;
    e.centerApplied = c.center;

    if (want != e.binding || wantBody != e.body || trigger != e.trigger || owner != e.ownerId) {
        // Unbind lowers the count of the layer the entry was added under, so the new layer may
        // only be stored after it.
        Unbind(slot);
        if (want == Binding::None) ForgetOverlaps(slot);
        e.trigger = trigger;
        e.ownerId = owner;
        e.layer = layer;
        Bind(slot, want, wantBody);
        return;
    }
    if (e.binding == Binding::None) return;
    if (e.binding == Binding::Child) {
        // A new size or centre shifts the body's centre of mass and inertia, which
        // RefreshBodyShape works out later in the sync. Plain movement needs no mark, since
        // SyncBody compares the child placements itself.
        if (shapeChanged || centerChanged) bodies_[static_cast<size_t>(e.body)].shapeDirty = true;
        e.layer = layer;
        return;
    }
    // The counts and user bits change before the refresh, because the new proxy is sorted and
    // filtered by them.
    if (layer != e.layer) {
        --layerObjects_[e.layer];
        ++layerObjects_[layer];
        e.layer = layer;
        e.object->setUserIndex2(FilterFlags(e));
        world_->refreshBroadphaseProxy(e.object);
    }
    if (moved || centerChanged) {
        const glm::vec3 offset = e.rotation * (e.centerApplied * e.scale);
        const glm::quat rot =
            e.kind == ColliderShape::Capsule ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : e.rotation;
        e.object->setWorldTransform(MakeTransform(e.position + offset, rot));
    }
    if (moved || centerChanged || shapeChanged) {
        // Called twice on purpose: first for bodies resting at the old place, then, with the new
        // bounds, for those the collider has been moved into.
        if (e.binding == Binding::Static) WakeBodiesNear(*e.object);
        world_->updateSingleAabb(e.object);
        if (e.binding == Binding::Static) WakeBodiesNear(*e.object);
    }
}

void PhysicsWorld::RemoveBodyFromWorld(Body& b) {
    if (b.inWorld) {
        // Keeps the motion for RebuildBody to put back; otherwise a change of mass would stop a
        // body in flight. b.kinematic must still hold the old state here, since a kinematic body's
        // Bullet velocity is not the game's value.
        if (!b.kinematic) {
            b.rb->velocity_ = ToGlm(b.body->getLinearVelocity());
            b.rb->angularVelocity_ = ToGlm(b.body->getAngularVelocity());
        }
        world_->removeRigidBody(b.body);
        --layerObjects_[b.layer];
        b.inWorld = false;
    }
    b.dirty = true;
}

void PhysicsWorld::ApplyBodySettings(Body& b) {
    Rigidbody& rb = *b.rb;
    b.body->setDamping(DampingFor(rb.drag), DampingFor(rb.angularDrag));
    if (!b.kinematic) {
        // Bullet gives a body the world's gravity when it is added, unless this flag is set. The
        // flag and the body's own gravity are therefore changed together, and RebuildBody calls
        // this after the add.
        if (rb.useGravity) {
            b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b.body->setGravity(ToBt(gravity_));
        } else {
            b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.body->setGravity(btVector3(0, 0, 0));
        }
    }
    // A zero factor stops contacts and torques from turning the body, but it leaves the present
    // spin, which is cleared separately.
    const float angular = rb.freezeRotation ? 0.0f : 1.0f;
    b.body->setAngularFactor(btVector3(angular, angular, angular));
    if (rb.freezeRotation) b.body->setAngularVelocity(btVector3(0, 0, 0));
    // Copies for SyncBody, which compares them with the component to notice later changes.
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.useGravity = rb.useGravity;
    b.freezeRotation = rb.freezeRotation;
}

// Arranges the child shapes around the centre of mass, which Bullet takes to be the object's
// origin, and chooses the body's shape, mass and inertia. With refill the compound is emptied and
// filled in the order of b.children; without it only the transforms change, which is valid only if
// no child has come or gone since the last refill.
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
        // The bounding box's volume serves as the weight. Volumes 1 at x = 0 and 3 at x = 4 put
        // the centre at 12 / 4 = 3. The floor gives a flat shape some weight too, so the division
        // below has a sum above zero.
        const float v = std::max(ext.x() * ext.y() * ext.z(), 1e-9f);
        com += local * v;
        volume += v;
    }
    if (volume > 0.0f) com /= volume;
    b.com = com;
    if (refill) {
        // Removed from the end, so that Bullet never has to move another child into a hole.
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
        e.childIndex = index++;
    }
    // The transforms were updated without recomputing the bounds, so that is done once for all of
    // them.
    b.compound->recalculateLocalAabb();

    const bool shapeless = b.children.empty();
    // One collider on the body's own object needs no compound: Bullet's compound pairs
    // allocate whenever they meet something new.
    const bool direct = b.children.size() == 1 &&
                        entries_[static_cast<size_t>(b.children[0])].collider->gameObject() == go;
    // With a single collider on the body's own object, the centre of mass is that collider's
    // centre and the rotations agree, so its shape can be used without any offset.
    btCollisionShape* shape = b.compound;
    if (shapeless)
        shape = emptyShape_.get();
    else if (direct)
        shape = entries_[static_cast<size_t>(b.children[0])].shape;
    // Bullet takes mass 0 to mean "not simulated", so a simulated body gets a small minimum
    // instead.
    mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        // Zero inertia would mean to Bullet that the body cannot turn, so one without colliders
        // gets a tenth of its mass on each axis: mass 2 gives 0.2.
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

void PhysicsWorld::SetCcd(Body& b) {
    if (b.kinematic || b.children.empty()) return;
    btVector3 mn, mx;
    b.body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 ext = (mx - mn) * 0.5f;
    const float smallest = std::max(std::min({ext.x(), ext.y(), ext.z()}), kMinExtent);
    // A body that moves farther than the threshold in one step is swept as a sphere, so that it
    // does not jump through thin walls. Half extents (0.5, 0.5, 0.1) give a threshold of 0.05 and
    // a radius of 0.04, which fits inside the shape.
    b.body->setCcdMotionThreshold(smallest * 0.5f);
    b.body->setCcdSweptSphereRadius(smallest * 0.4f);
}

// The lighter path for a resized or recentred child: the body stays in the world and keeps its
// velocity. The centre of mass may have shifted, so the Bullet origin is set anew from the
// transform.
void PhysicsWorld::RefreshBodyShape(Body& b) {
    float mass;
    glm::vec3 inertia;
    LayoutBody(b, false, mass, inertia);
    b.body->setMassProps(mass, ToBt(inertia));
    b.body->updateInertiaTensor();
    Transform* t = b.rb->transform();
    const glm::quat rot = t->rotation();
    const btTransform placement = MakeTransform(t->position() + rot * b.com, rot);
    b.body->setWorldTransform(placement);
    b.body->setInterpolationWorldTransform(placement);
    SetCcd(b);
    world_->updateSingleAabb(b.body);
    if (!b.kinematic) b.body->activate(true);
    b.shapeDirty = false;
}

void PhysicsWorld::RebuildBody(int32_t slot) {
    Body& b = bodies_[static_cast<size_t>(slot)];
    Rigidbody& rb = *b.rb;
    // Must come before b.kinematic and b.layer change below: the removal saves velocities by the
    // old state and lowers the old layer's count.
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
    // Setting a mass of 0 makes Bullet mark the body as static. Both flags are cleared so that a
    // kinematic body ends up with only its own.
    int flags = b.body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    b.body->updateInertiaTensor();
    int bits = kBodyObject | kMoving | (b.layer << kLayerShift);
    if (!b.kinematic) bits |= kDynamic;
    // Without colliders there is nothing to hit: this bit makes the pair filter and the queries
    // reject the body and counts it as quiet.
    if (shapeless) bits |= kNoCollide;
    b.body->setUserIndex(slot);
    b.body->setUserIndex2(bits);
    b.body->setUserIndex3(b.ownerId);

    // Bullet's origin is the centre of mass, so it lies at the object's position plus the turned
    // offset. WriteBackBodies undoes this.
    const btTransform placement = MakeTransform(bodyPos + bodyRot * com, bodyRot);
    b.body->setWorldTransform(placement);
    b.body->setInterpolationWorldTransform(placement);
    b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    SetCcd(b);
    ++layerObjects_[b.layer];
    world_->addRigidBody(b.body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    ApplyBodySettings(b);
    if (b.kinematic) {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Puts back what RemoveBodyFromWorld saved, or what the game set while the body was out of
        // the world, and starts the body awake with its sleep timer at zero.
        b.body->setLinearVelocity(ToBt(rb.velocity_));
        b.body->setAngularVelocity(ToBt(rb.freezeRotation ? glm::vec3(0.0f) : rb.angularVelocity_));
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->setDeactivationTime(0.0f);
    }
    b.mass = rb.mass;
    // The placement just used, so the next SyncBody sees a move only if someone changes the
    // transform.
    b.matrix = t->localToWorldMatrix();
    b.inWorld = true;
    b.dirty = false;
    b.shapeDirty = false;
}

void PhysicsWorld::SyncBody(int32_t slot) {
    Body& b = bodies_[static_cast<size_t>(slot)];
    Rigidbody& rb = *b.rb;
    // Mass is compared for simulated bodies only, as a kinematic one has mass 0 in Bullet whatever
    // the component says.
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
        // Replaces just the five layer bits and keeps the others, such as kDynamic.
        b.body->setUserIndex2((b.body->getUserIndex2() & ~(31 << kLayerShift)) |
                              (layer << kLayerShift));
        world_->refreshBroadphaseProxy(b.body);
    }

    Transform* t = go->transform();
    const glm::mat4& m = t->localToWorldMatrix();
    const bool moved = std::memcmp(&m, &b.matrix, sizeof(glm::mat4)) != 0;
    if (!moved && b.children.size() <= 1) return;
    const glm::vec3 bodyPos = t->position();
    const glm::quat bodyRot = t->rotation();
    if (moved) {
        b.matrix = m;
        const btTransform placement = MakeTransform(bodyPos + bodyRot * b.com, bodyRot);
        // A kinematic body's interpolation transform is left at the old place: Bullet works out
        // its velocity from the two at the next step, and so it pushes what it meets.
        b.body->setWorldTransform(placement);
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
        // Colliders on the body's own object cannot move relative to it; a changed centre goes
        // through shapeDirty instead.
        if (e.collider->gameObject() == go || e.childIndex < 0) continue;
        const glm::vec3 worldCenter = e.position + e.rotation * (e.centerApplied * e.scale);
        // The centre of mass stays as last laid out, so child objects that move shift around a
        // fixed b.com.
        const glm::vec3 local = inverseRot * (worldCenter - bodyPos) - b.com;
        const glm::quat localRot = inverseRot * e.rotation;
        // The tolerances keep rounding noise from touching the compound on each sync. The absolute
        // value is needed because q and -q are the same rotation.
        const btTransform& current = b.compound->getChildTransform(e.childIndex);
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

// ---------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::Step(float scaledDelta) {
    if (!(scaledDelta > 0.0f)) return;  // paused
    accumulator_ += scaledDelta;
    // Whole fixed steps are taken and the rest is carried over: with a step of 20 ms, a frame of
    // 50 ms takes 2, if the cap allows, and leaves 10 ms.
    int steps = 0;
    // A frame of exactly one fixed step must not lose it to rounding.
    while (accumulator_ + kFixedStep * 1e-3 >= kFixedStep && steps < kMaxStepsPerFrame) {
        accumulator_ -= kFixedStep;
        ++steps;
    }
    if (accumulator_ >= kFixedStep) accumulator_ = 0.0;  // too far behind: drop the backlog
    if (steps == 0) return;
    // Once is enough for all the steps of the frame, since no trigger callback runs between them.
    Sync();
    for (int i = 0; i < steps; ++i) {
        ApplyPendingForces();
        // Zero substeps tells Bullet to take the given time as exactly one step; the accumulator
        // above does the dividing.
        world_->stepSimulation(kFixedStep, 0, kFixedStep);
        ++stepsRun_;
        // Done after each step, so a trigger entered in one step and left in the next is still
        // reported.
        CollectOverlaps();
    }
    // The transforms are written before the callbacks, so that scripts see where the bodies ended
    // up.
    WriteBackBodies();
    DispatchEnters();
}

void PhysicsWorld::ApplyPendingForces() {
    for (Body& b : bodies_) {
        if (!b.inWorld || !b.rb->pending_) continue;
        Rigidbody& rb = *b.rb;
        if (!b.kinematic) {
            // Bullet divides an impulse by the mass, while a velocity change is added as it is: on
            // mass 2, an impulse of 6 adds 3 and a velocity change of 6 adds 6.
            b.body->applyCentralImpulse(ToBt(rb.impulse_));
            b.body->setLinearVelocity(b.body->getLinearVelocity() + ToBt(rb.velocityChange_));
            b.body->applyTorqueImpulse(ToBt(rb.angularImpulse_));
            if (!rb.freezeRotation)
                b.body->setAngularVelocity(b.body->getAngularVelocity() +
                                           ToBt(rb.angularVelocityChange_));
            b.body->activate(true);
        }
        // Cleared for kinematic bodies as well, so nothing saved up bursts out when one becomes
        // simulated. It also means the first step of a frame uses the forces and later ones find
        // none. A body outside the world keeps its forces until it returns.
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
        const glm::vec3 pos = ToGlm(tr.getOrigin()) - rot * b.com;
        Transform* t = b.rb->transform();
        t->SetPositionAndRotation(pos, rot);
        // Remembers our own write; without this the next SyncBody would take it for a teleport by
        // the game and wake the body.
        b.matrix = t->localToWorldMatrix();
    }
}

// ---------------------------------------------------------------------------------------
// Triggers

int32_t PhysicsWorld::EntryOf(const btCollisionObject* o, int childIndex) const {
    // Turns a Bullet object and child index into a collider's slot, or -1 if there is none. For a
    // collider with its own object the index is ignored, as it may be a triangle's number.
    const int slot = o->getUserIndex();
    if (slot < 0) return -1;
    if (!(o->getUserIndex2() & kBodyObject)) return slot;
    const Body& b = bodies_[static_cast<size_t>(slot)];
    // Bullet named no child, but with a single collider there is no doubt which one is meant.
    if (childIndex < 0 && b.children.size() == 1) return b.children[0];
    for (int32_t s : b.children)
        if (entries_[static_cast<size_t>(s)].childIndex == childIndex) return s;
    return -1;
}

// Gathers the collider pairs that touch through a trigger after this step and compares them with
// those of the step before. Pairs that were not there go to enters_, and the whole set replaces
// overlaps_.
void PhysicsWorld::CollectOverlaps() {
    seen_.clear();
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        const int fa = a->getUserIndex2();
        const int fb = b->getUserIndex2();
        if (!((fa | fb) & kTrigger)) continue;
        const bool compound = ((fa | fb) & kBodyObject) != 0;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet keeps points that are close but apart; only real overlaps count.
            if (pt.getDistance() > 0.0f) continue;
            const int32_t ea = EntryOf(a, pt.m_index0);
            const int32_t eb = EntryOf(b, pt.m_index1);
            if (ea < 0 || eb < 0) continue;
            const btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            seen_.push_back({PairKey(ea, eb), ToGlm(mid)});
            // Without a rigid body both sides are single colliders, so one point settles the pair.
            // A body may touch with several children, each a pair of its own, so its other points
            // are looked at too.
            if (!compound) break;
        }
    }
    // Sorting brings repeats together and matches the order of overlaps_, so one pass over both
    // lists is enough: with old keys {3, 8} and new keys {3, 5, 5}, only 5 is reported and {3, 5}
    // is kept.
    std::sort(seen_.begin(), seen_.end());
    // New since the last step: report once. The rest stays as the overlap set.
    size_t j = 0;
    size_t kept = 0;
    // No real pair has this key, since negative slots were skipped above.
    uint64_t previous = ~0ull;
    for (const Touch& t : seen_) {
        if (t.key == previous) continue;
        previous = t.key;
        while (j < overlaps_.size() && overlaps_[j] < t.key) ++j;
        if (!(j < overlaps_.size() && overlaps_[j] == t.key)) {
            const auto a = static_cast<int32_t>(t.key >> 32);
            const auto b = static_cast<int32_t>(t.key & 0xffffffffu);
            // References, not slots: a callback may destroy a collider, and its slot may be taken
            // again, before this event is delivered.
            enters_.push_back({entries_[static_cast<size_t>(a)].ref,
                               entries_[static_cast<size_t>(b)].ref, t.point});
        }
        // Packs the distinct keys at the front of the same list. The write position never passes
        // the one being read, so no unread key is lost.
        seen_[kept++].key = t.key;
    }
    overlaps_.resize(kept);
    for (size_t i = 0; i < kept; ++i) overlaps_[i] = seen_[i].key;
}

void PhysicsWorld::ForgetOverlaps(int32_t slot) {
    const auto s = static_cast<uint32_t>(slot);
    // Both halves of the key are checked, as the slot may be on either side. remove_if keeps the
    // others in order, which the merge in CollectOverlaps depends on.
    overlaps_.erase(std::remove_if(overlaps_.begin(), overlaps_.end(),
                                   [s](uint64_t key) {
                                       return static_cast<uint32_t>(key >> 32) == s ||
                                              static_cast<uint32_t>(key) == s;
                                   }),
                    overlaps_.end());
}

void PhysicsWorld::DispatchEnters() {
    if (enters_.empty()) return;
    // Swapped out, so that enters_ is empty for new events while callbacks run, and both lists
    // keep their memory.
    dispatching_.swap(enters_);
    // Every component of the object hears it, enabled or not, as in the mainstream engines
    // (a disabled script can switch itself on in response).
    auto deliver = [this](const Ref<Collider>& self, const Ref<Collider>& other,
                          const glm::vec3& point) {
        Collider* s = self.Get();
        Collider* o = other.Get();
        // Checked at each delivery, because an earlier callback may have destroyed or disabled
        // either collider.
        if (!s || !o || !s->isActiveAndEnabled() || !o->isActiveAndEnabled()) return;
        // The receivers are copied as references first: a callback may add or remove components,
        // which would upset a walk over the object's own list.
        receivers_.clear();
        for (const auto& c : s->gameObject()->components())
            if (c.get() != s->transform() && !c->IsDestroyRequested())
                receivers_.emplace_back(c.get());
        for (const Ref<Component>& r : receivers_) {
            Component* c = r.Get();
            Collider* target = other.Get();
            // One receiver may destroy the other collider; the rest then have nothing to be told
            // about.
            if (!target) return;
            if (c) c->OnTriggerEnter(*target);
        }
        // Paint sources paint what they touch.
        s = self.Get();
        o = other.Get();
        if (s && o && s->isActiveAndEnabled())
            if (const PaintSource* paint = s->GetComponent<PaintSource>())
                paint->PaintObject(*o->gameObject(), point);
    };
    for (const PendingEnter& ev : dispatching_) {
        // Each side is told about the other, the one with the lower slot first.
        deliver(ev.a, ev.b, ev.point);
        deliver(ev.b, ev.a, ev.point);
    }
    dispatching_.clear();
}

// ---------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers) {
    const float len = glm::length(direction);
    // Negated tests, so that NaN is turned away together with zero and negative values.
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
    // The default distance is infinite, and infinity times a zero direction component would be
    // NaN; the cap gives the ray a finite end.
    const float distance = std::min(maxDistance, 1e6f);
    const glm::vec3 dir = direction / len;
    SyncRegion(glm::min(origin, origin + dir * distance), glm::max(origin, origin + dir * distance),
               layerMask);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * distance);
    RayCallback cb(from, to, layerMask, triggers);
    {
        const QuietSkip skip(*this, layerMask);
        world_->rayTest(from, to, cb);
    }
    if (!cb.hasHit()) return false;
    const int32_t e = EntryOf(cb.m_collisionObject, cb.childIndex);
    if (e < 0) return false;
    hit.point = ToGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    // The fraction refers to the capped length: 0.25 of a 40-unit ray is 10.
    hit.distance = cb.m_closestHitFraction * distance;
    hit.collider = entries_[static_cast<size_t>(e)].collider;
    return true;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                std::vector<Collider*>& results, uint32_t layerMask,
                                QueryTriggers triggers) {
    if (!(radius > 0.0f)) return 0;
    SyncRegion(center - glm::vec3(radius), center + glm::vec3(radius), layerMask);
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
        // Also skips colliders the caller already had in the list, so the count covers only what
        // this call added.
        if (std::find(results.begin(), results.end(), c) != results.end()) continue;
        results.push_back(c);
        ++added;
    }
    return added;
}

// Sweeps the controller's own capsule, upright, with from as its centre; dir should have length 1,
// as the distance is worked out from it. Unlike Raycast this does not sync the region first; it
// only applies waiting quiet placements if the sweep could meet them.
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
    // The layers that the controller's layer collides with, so the sweep obeys the same matrix as
    // the pair filter.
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
    // If Bullet gives no usable normal, the surface is taken to face straight against the motion.
    hit.normal = nl > 0.0f ? ToGlm(cb.m_hitNormalWorld / nl) : -dir;
    hit.point = ToGlm(cb.m_hitPointWorld);
    const int32_t other = EntryOf(cb.m_hitCollisionObject, cb.childIndex);
    // The collider may be null although something was hit, so callers must check it.
    hit.collider = other >= 0 ? entries_[static_cast<size_t>(other)].collider : nullptr;
    return true;
}

// The thin-ray counterpart of SweepController, with the same filter, the same unit-length dir and
// no region sync. Surfaces facing along the motion are not passed over here.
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

void PhysicsWorld::ControllerMoved(CharacterController& cc) {
    // Syncs this one capsule without waiting for the next full Sync; a controller that is not
    // registered is ignored.
    if (cc.slot_ >= 0) SyncEntry(cc.slot_);
}

// ---------------------------------------------------------------------------------------
// Settings and bodies

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    for (Body& b : bodies_)
        if (b.inWorld && !b.kinematic && b.rb->useGravity) b.body->activate(true);
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    // Layer numbers wrap to 0 to 31, so 33 means layer 1.
    a &= 31;
    b &= 31;
    // Both halves are written because the pair filter and Quiet each read one side only.
    if (collide) {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    } else {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    }
    // Present pairs and quiet answers were decided under the old masks; new proxies run both tests
    // again.
    RefreshAllProxies();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return (layerMasks_[a & 31] & (1u << (b & 31))) != 0;
}

void PhysicsWorld::RefreshAllProxies() {
    for (Entry& e : entries_)
        if (e.object && e.object->getBroadphaseHandle()) world_->refreshBroadphaseProxy(e.object);
    for (Body& b : bodies_)
        if (b.inWorld) world_->refreshBroadphaseProxy(b.body);
}

// In the world Bullet's value counts, outside it the one saved in the component. This and the body
// calls below index by rb.slot_ without a check, so the component must be registered.
glm::vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
    const Body& b = bodies_[static_cast<size_t>(rb.slot_)];
    return b.inWorld ? ToGlm(b.body->getLinearVelocity()) : rb.velocity_;
}

glm::vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
    const Body& b = bodies_[static_cast<size_t>(rb.slot_)];
    return b.inWorld ? ToGlm(b.body->getAngularVelocity()) : rb.angularVelocity_;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const glm::vec3& v) {
    // Kept in the component as well, so a velocity set while the body is kinematic or out of the
    // world is applied when RebuildBody makes it simulated.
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
    // With frozen rotation the value is only stored; Bullet's spin stays at zero.
    if (b.inWorld && !b.kinematic && !rb.freezeRotation) {
        b.body->setAngularVelocity(ToBt(w));
        b.body->activate(true);
    }
}

bool PhysicsWorld::BodySleeping(const Rigidbody& rb) const {
    const Body& b = bodies_[static_cast<size_t>(rb.slot_)];
    // Kinematic bodies never sleep, and one outside the world does not count as sleeping.
    return b.inWorld && b.body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeBody(Rigidbody& rb) {
    Body& b = bodies_[static_cast<size_t>(rb.slot_)];
    if (b.inWorld && !b.kinematic) b.body->activate(true);
}

// Counts colliders inside bodies one by one: a body with three colliders adds 3 here and 1 to
// bodiesInWorld.
int PhysicsWorld::collidersInWorld() const {
    int n = 0;
    for (const Entry& e : entries_)
        if (e.collider && e.binding != Binding::None) ++n;
    return n;
}

int PhysicsWorld::bodiesInWorld() const {
    int n = 0;
    for (const Body& b : bodies_)
        if (b.inWorld) ++n;
    return n;
}

}  // namespace sw
