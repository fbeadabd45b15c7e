#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PartitionedBroadphase.h"
#include "engine/physics/Rigidbody.h"

// The world and its stepping: Bullet's objects, the fixed steps, the layer settings, and
// which objects are quiet (can pair with nothing now).

namespace sw {

using namespace physics_detail;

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
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), owner_(owner) {
        // Fast bodies' speculative contacts, listed per step (see Solver).
        m_predictiveManifolds.reserve(64);
    }

    void updateAabbs() override {
        // Sleeping bodies have not moved, so their recorded bounds still hold.
        for (const Body& b : owner_.bodies_)
            if (b.inWorld && !b.kinematic && b.body->isActive()) updateSingleAabb(b.body);
    }

    // Bullet's own version empties last step's list with clear(), which frees it, so every
    // step in which a fast body nears a surface grew it again from nothing.
    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i)
            m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
        m_predictiveManifolds.resize(0);
        if (m_nonStaticRigidBodies.size() > 0)
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[0],
                                             m_nonStaticRigidBodies.size(), timeStep);
    }

private:
    PhysicsWorld& owner_;
};

// Bullet's list of contact manifolds grows by doubling when a step meets more touching
// pairs than ever before: give it room up front.
class PhysicsWorld::Dispatcher final : public btCollisionDispatcher {
public:
    explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        m_manifoldsPtr.reserve(1024);
    }
};

// The solver's per-step pools grow by doubling the first time a step meets more bodies or
// contact points than ever before, which lands in the frame where bodies first come to rest:
// give them room for a busy scene up front.
class PhysicsWorld::Solver final : public btSequentialImpulseConstraintSolver {
public:
    Solver() {
        constexpr int kBodies = 128;
        constexpr int kContactPoints = 512;
        m_tmpSolverBodyPool.reserve(kBodies);
        m_tmpSolverContactConstraintPool.reserve(kContactPoints);
        m_tmpSolverContactFrictionConstraintPool.reserve(kContactPoints);
        m_orderTmpConstraintPool.reserve(kContactPoints);
        m_orderFrictionConstraintPool.reserve(kContactPoints);
    }
};

PhysicsWorld::PhysicsWorld() {
    for (uint32_t& m : layerMasks_) m = kAllLayers;
    gDeactivationTime = kSleepAfter;  // Bullet's setting is one for the process
    // Bullet's pools of contact manifolds and pair algorithms are written through when made,
    // so their size is resident memory; a course meets a few hundred pairs at most, and past
    // a pool's end Bullet allocates the rest one by one.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<Dispatcher>(config_.get());
    broadphase_ = std::make_unique<PartitionedBroadphase>(
        [](const void* self, const btCollisionObject& o) {
            return static_cast<const PhysicsWorld*>(self)->Quiet(o.getUserIndex2());
        },
        this);
    solver_ = std::make_unique<Solver>();
    world_ = std::make_unique<DynamicsWorld>(*this, dispatcher_.get(), broadphase_.get(),
                                             solver_.get(), config_.get());
    world_->setGravity(ToBt(gravity_));
    // Static colliders sleep; we refresh their bounds ourselves when they move.
    world_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<OverlapFilter>(layerMasks_);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    emptyShape_ = std::make_unique<btEmptyShape>();
    querySphere_ = std::make_unique<btSphereShape>(1.0f);
    queryObject_ = std::make_unique<btCollisionObject>();
    queryObject_->setCollisionShape(querySphere_.get());
    queryObject_->setUserIndex(-1);
    queryObject_->setUserIndex2(kNoCollide);
    queryObject_->setUserIndex3(-1);

    entries_.reserve(256);
    bodies_.reserve(64);
    overlaps_.reserve(256);
    seen_.reserve(256);
    regionScratch_.reserve(256);
    watches_.reserve(256);
    changed_.reserve(256);
    enters_.reserve(64);
    dispatching_.reserve(64);
    receivers_.reserve(16);
    hook_ = Engine::Current().AddHook(FramePhase::Physics,
                                      [this] { Step(Engine::Current().clock().deltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(hook_);
    for (Watch& w : watches_)
        if (w.transform) w.transform->SetListener(nullptr, -1);
    for (int32_t i = 0; i < static_cast<int32_t>(bodies_.size()); ++i) {
        Body& b = bodies_[static_cast<size_t>(i)];
        if (!b.rb && !b.body) continue;
        if (b.inWorld) world_->removeRigidBody(b.body);
        if (b.rb) {
            b.rb->world_ = nullptr;
            b.rb->slot_ = -1;
        }
        delete b.body;
        delete b.compound;
    }
    for (Entry& e : entries_) {
        if (e.object && e.object->getBroadphaseHandle()) world_->removeCollisionObject(e.object);
        if (e.collider) {
            e.collider->world_ = nullptr;
            e.collider->slot_ = -1;
        }
        delete e.object;
        DestroyShape(e);
    }
    world_.reset();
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

void PhysicsWorld::Step(float scaledDelta) {
    if (!(scaledDelta > 0.0f)) return;  // paused
    accumulator_ += scaledDelta;
    int steps = 0;
    // A frame of exactly one fixed step must not lose it to rounding.
    while (accumulator_ + kFixedStep * 1e-3 >= kFixedStep && steps < kMaxStepsPerFrame) {
        accumulator_ -= kFixedStep;
        ++steps;
    }
    if (accumulator_ >= kFixedStep) accumulator_ = 0.0;  // too far behind: drop the backlog
    if (steps == 0) return;
    Sync();
    for (int i = 0; i < steps; ++i) {
        ApplyPendingForces();
        world_->stepSimulation(kFixedStep, 0, kFixedStep);
        ++stepsRun_;
        CollectOverlaps();
    }
    noSleepers_ = false;  // bodies fall asleep only in a step
    WriteBackBodies();
    DispatchEnters();
}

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

int PhysicsWorld::bulletPiecesHeld() const {
    int n = 0;
    for (const Entry& e : entries_) n += (e.object != nullptr) + (e.shape != nullptr);
    for (const Body& b : bodies_) n += (b.body != nullptr) + (b.compound != nullptr);
    return n;
}

glm::vec3 PhysicsWorld::gravity() const {
    return gravity_;
}

uint32_t PhysicsWorld::LayerMask(int layer) const {
    return layerMasks_[layer & 31];
}

int64_t PhysicsWorld::stepsRun() const {
    return stepsRun_;
}

size_t PhysicsWorld::currentOverlaps() const {
    return overlaps_.size();
}

}  // namespace sw
