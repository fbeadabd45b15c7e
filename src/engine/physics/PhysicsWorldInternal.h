#pragma once

// Shared by the physics world's source files only: Bullet and the world's bookkeeping stay
// out of the public headers.

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PartitionedBroadphase.h"
#include "engine/physics/PhysicsWorld.h"

namespace sw {

class Mesh;
class MeshCollider;

namespace physics_detail {

// Per collision object, in Bullet's user index 2: what the filters need to know without
// touching our tables. User index 1 is the entry or body slot, index 3 the moving root.
enum ObjectBits : int {
    kTrigger = 1 << 0,
    kMoving = 1 << 1,   // has a rigid body or a controller on it or above it
    kDynamic = 1 << 2,  // a simulated rigid body
    kNoCollide = 1 << 3,
    kBodyObject = 1 << 4,  // a rigid body's compound (user index 1 is a body slot)
    kLayerShift = 8,
};

constexpr float kMinExtent = 1e-4f;
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.01f;
// Bodies moving slower than this for Bullet's deactivation time fall asleep.
constexpr float kSleepLinear = 0.2f;
constexpr float kSleepAngular = 0.2f;

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

inline int LayerBits(int flags) {
    return (flags >> kLayerShift) & 31;
}

inline uint64_t PairKey(int32_t a, int32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

inline float MaxAbs(const glm::vec3& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// Bullet damps as v *= (1 - d)^dt; the authored drag means v *= 1 / (1 + drag * dt) per step.
inline float DampingFor(float drag) {
    if (!(drag > 0.0f)) return 0.0f;
    const float perStep = 1.0f / (1.0f + drag * PhysicsWorld::kFixedStep);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / PhysicsWorld::kFixedStep), 0.0f, 0.999f);
}

inline btTransform MakeTransform(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

inline bool QueryAccepts(const btCollisionObject* o, uint32_t layerMask, QueryTriggers triggers) {
    const int f = o->getUserIndex2();
    if (f & kNoCollide) return false;
    if (!(layerMask & (1u << LayerBits(f)))) return false;
    if (triggers == QueryTriggers::Ignore && (f & kTrigger)) return false;
    return true;
}

}  // namespace physics_detail

// The state behind PhysicsWorld; its member functions live in the Physics*.cpp files by
// concern.
struct PhysicsWorld::Impl final : private Transform::Listener {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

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

    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& g);
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    // The layers that `layer` collides with.
    uint32_t LayerMask(int layer) const { return layerMasks_[layer & 31]; }

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers);
    // Appends every collider overlapping the sphere; returns how many were added.
    int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                      uint32_t layerMask, QueryTriggers triggers);

    // Character controller support (see PhysicsWorld).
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
    int64_t stepsRun() const { return stepsRun_; }
    size_t currentOverlaps() const { return overlaps_.size(); }

    class OverlapFilter;
    class DynamicsWorld;
    class Dispatcher;
    struct SweepCallback;

    enum class Binding : uint8_t { None, Static, Moving, Child };

    struct MeshData;
    struct Mover;

    // What a collider's sync reads from its component and object besides the transform, as
    // last seen: the shape's own fields (radius; size; radius and height; convex and mesh
    // revision), centre, trigger flag and layer.
    struct Definition {
        glm::vec3 shape{-1.0f};
        uint32_t revision = 0;
        glm::vec3 center{0.0f};
        int layer = -1;
        bool trigger = false;
        bool operator==(const Definition&) const = default;
    };

    // A transform that colliders or a body are on; it reports its changes to the world.
    struct Watch {
        Transform* transform = nullptr;  // null: free slot, or the transform is gone
        std::vector<int32_t> entries;
        int32_t body = -1;
        bool queued = false;  // in changed_ (queries may acknowledge it in between)
    };

    struct Entry {
        Collider* collider = nullptr;  // null: free slot
        GameObject* go = nullptr;      // the collider's object and transform
        Transform* object3d = nullptr;
        Ref<Collider> ref;
        ColliderShape kind{};
        bool wanted = false;  // enabled in an active object
        Binding binding = Binding::None;
        bool trigger = false;
        int layer = 0;
        int ownerId = -1;         // instance slot of the moving root, -1 when static
        int32_t body = -1;        // body slot when bound as a compound child
        int32_t childIndex = -1;  // position in that body's compound
        btCollisionShape* shape = nullptr;
        btCollisionObject* object = nullptr;
        std::shared_ptr<MeshData> mesh;
        // What Bullet was last given, to notice changes cheaply.
        glm::mat4 matrix{0.0f};
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::vec4 params{-1.0f};
        glm::vec3 centerApplied{0.0f};
        uint32_t meshRevision = 0;
        bool meshConvex = false;
        bool meshWarned = false;
        bool shapeFailed = false;  // the mesh of meshRevision cannot be used
        bool deferred = false;     // quiet: placement and shape not brought up to date
        Definition definition;
        int32_t watch = -1;
        // MoverOf(go) as last looked up, with the versions it was looked up at.
        const Mover* mover = nullptr;
        uint64_t moversSeen = ~0ull;
        uint64_t hierarchySeen = ~0ull;
    };

    struct Body {
        Rigidbody* rb = nullptr;  // null: free slot
        bool wanted = false;
        bool inWorld = false;
        bool dirty = true;        // rebuild: children, kinematic or mass changed
        bool shapeDirty = false;  // a child's size or offset changed
        bool kinematic = false;
        btRigidBody* body = nullptr;
        btCompoundShape* compound = nullptr;
        std::vector<int32_t> children;  // entry slots in compound order
        glm::vec3 com{0.0f};            // centre of mass in the object's rotated frame
        glm::mat4 matrix{0.0f};         // object matrix when Bullet last agreed with it
        // Settings as applied.
        float mass = -1.0f;
        float drag = -1.0f;
        float angularDrag = -1.0f;
        bool useGravity = true;
        bool freezeRotation = false;
        int layer = 0;
        int ownerId = -1;
        int32_t watch = -1;
    };

    struct Mover {
        const GameObject* object;
        Rigidbody* rb;  // the live body on the object, if any
        int count;      // live bodies and controllers on the object
    };

    struct PendingEnter {
        Ref<Collider> a;
        Ref<Collider> b;
        glm::vec3 point;  // a point of the first contact, between the two surfaces
    };
    struct Touch {
        uint64_t key;
        glm::vec3 point;
        bool operator<(const Touch& o) const { return key < o.key; }
    };

    // Structure.
    int32_t AllocEntry(Collider& c);
    void FreeEntry(int32_t slot);
    void Unbind(int32_t slot);
    void Bind(int32_t slot, Binding binding, int32_t body);
    void AddMover(const GameObject* go, Rigidbody* rb);
    void RemoveMover(const GameObject* go, Rigidbody* rb);
    const Mover* FindMover(const GameObject* go) const;
    const Mover* MoverOf(const GameObject* go) const;
    // The same, remembered by the entry until the movers or the hierarchy change.
    const Mover* MoverOf(Entry& e) const;
    // Transforms that changed since the last sync report here (as watch slots).
    void OnTransformChanged(Transform& t, int32_t token) override;
    int32_t WatchTransform(Transform& t);
    void UnwatchEntry(int32_t slot);
    void UnwatchBody(int32_t slot);
    void ReleaseWatchIfUnused(int32_t watch);
    Definition ReadDefinition(const Entry& e) const;
    // Something that decides how every collider is bound changed: visit them all.
    bool NeedsFullSync() const;
    // mayDefer: a quiet collider may be left for CatchUpDeferred.
    void SyncEntry(int32_t slot, bool mayDefer = false);
    void CatchUpDeferred();
    void SyncBody(int32_t slot);
    void RebuildBody(int32_t slot);
    btCollisionShape* LayoutBody(Body& b, bool refill, float& mass, glm::vec3& inertia);
    void RefreshBodyShape(Body& b);
    void SetCcd(Body& b);
    void RemoveBodyFromWorld(Body& b);
    void ApplyBodySettings(Body& b);
    void ApplyPendingForces();
    void WriteBackBodies();
    void WakeBodiesNear(const btCollisionObject& object);
    void RefreshAllProxies();

    // Quiet objects (see PartitionedBroadphase) can pair with nothing in the world now.
    uint32_t PopulatedLayers() const;
    bool Quiet(int filterFlags) const;
    void Reclassify();
    // A query that meets only these layers cannot see a quiet object.
    bool QueryMissesQuiet(uint32_t layerMask) const;
    // Lets the broadphase leave the quiet tree out of the queries made in its scope.
    class QuietSkip {
    public:
        QuietSkip(Impl& world, uint32_t layerMask);
        ~QuietSkip();
        QuietSkip(const QuietSkip&) = delete;
        QuietSkip& operator=(const QuietSkip&) = delete;

    private:
        PartitionedBroadphase& broadphase_;
    };

    // Shapes.
    glm::vec4 DesiredParams(const Entry& e, const glm::vec3& scale) const;
    bool BuildShape(Entry& e, const glm::vec3& scale, bool convex);
    // The triangle tree already built for the collider's shared mesh, if any.
    std::shared_ptr<MeshData> SharedTree(const MeshCollider& m) const;
    void UpdateShape(Entry& e, const glm::vec4& params, const glm::vec3& scale);
    bool MeshConvexFor(Entry& e) const;
    void DestroyShape(Entry& e);
    int FilterFlags(const Entry& e) const;

    // Triggers.
    void CollectOverlaps();
    void ForgetOverlaps(int32_t slot);
    void DispatchEnters();
    int32_t EntryOf(const btCollisionObject* o, int childIndex) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<PartitionedBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<OverlapFilter> filter_;
    std::unique_ptr<btEmptyShape> emptyShape_;
    std::unique_ptr<btSphereShape> querySphere_;
    std::unique_ptr<btCollisionObject> queryObject_;

    std::vector<Entry> entries_;
    std::vector<int32_t> freeEntries_;
    std::vector<Body> bodies_;
    std::vector<int32_t> freeBodies_;
    std::vector<Mover> movers_;  // sorted by object address
    std::vector<Watch> watches_;
    std::vector<int32_t> freeWatches_;
    std::vector<int32_t> changed_;  // watch slots reported since the last sync
    uint64_t moversSynced_ = ~0ull;
    uint64_t hierarchySynced_ = ~0ull;
    bool structureDirty_ = false;  // components came or went since the last full sync
    std::vector<int32_t> regionScratch_;

    // Trigger bookkeeping: keys of overlapping collider pairs (sorted), the ones seen in the
    // latest step, and the enters waiting to be reported.
    std::vector<uint64_t> overlaps_;
    std::vector<Touch> seen_;
    std::vector<PendingEnter> enters_;
    std::vector<PendingEnter> dispatching_;
    std::vector<Ref<Component>> receivers_;

    uint32_t layerMasks_[32];
    // Collision objects in the Bullet world per filter layer, and the layers that the quiet
    // split was last decided for.
    int layerObjects_[32] = {};
    uint32_t classifiedFor_ = 0;
    int deferredEntries_ = 0;
    uint64_t moversVersion_ = 0;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    double accumulator_ = 0.0;
    int64_t stepsRun_ = 0;
    bool syncing_ = false;
    Engine::HookToken hook_ = 0;
    PhysicsWorld& owner_;
    // Triangle trees of shared meshes, one per mesh however many colliders use it: copies of
    // one item would otherwise each hold their own.
    std::unordered_map<const Mesh*, std::weak_ptr<MeshData>> sharedTrees_;
};

struct PhysicsWorld::Impl::MeshData {
    // Keeps the key of sharedTrees_ from being reused by another mesh.
    std::shared_ptr<const Mesh> source;
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

}  // namespace sw
