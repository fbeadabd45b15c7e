#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btEmptyShape;
class btSphereShape;

namespace sw {

class Collider;
class CharacterController;
class GameObject;
class Mesh;
class MeshCollider;
class PartitionedBroadphase;
class Rigidbody;

// The Bullet world of one engine: mirrors the enabled colliders and rigid bodies, steps in
// fixed 1/60 s steps during the physics phase and then reports new trigger overlaps.
// Components register themselves; game code uses the components and the Physics facade.
class PhysicsWorld final : public EngineService, private Transform::Listener {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr int kMaxStepsPerFrame = 8;
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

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
    // A setter or the object's layer changed the collider.
    void OnColliderChanged(Collider& c);
    void OnColliderMeshChanged();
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
    // Bullet objects and shapes held for colliders and bodies, in the world or not.
    int bulletPiecesHeld() const;
    int64_t stepsRun() const;
    size_t currentOverlaps() const;

private:
    // Bullet's pieces and the bookkeeping's types are defined in PhysicsWorldInternal.h, which
    // only the world's own source files include.
    class OverlapFilter;
    class DynamicsWorld;
    class Dispatcher;
    class Solver;
    struct SweepCallback;
    class QuietSkip;
    enum class Binding : uint8_t;
    struct Watch;
    struct Entry;
    struct Body;
    struct Mover;
    struct PendingEnter;
    struct Touch;
    struct MeshData;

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
    std::vector<int32_t> changed_;       // watch slots reported since the last sync
    std::vector<int32_t> dirtyEntries_;  // entry slots changed since the last sync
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
    // No body in the world was asleep when last looked for (WakeBodiesNear), and none has
    // stepped since: a moved static collider has nobody to wake.
    bool noSleepers_ = false;
    uint64_t moversVersion_ = 0;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    double accumulator_ = 0.0;
    int64_t stepsRun_ = 0;
    bool syncing_ = false;
    Engine::HookToken hook_ = 0;
    // Triangle trees of shared meshes, one per mesh however many colliders use it: copies of
    // one item would otherwise each hold their own.
    std::unordered_map<const Mesh*, std::weak_ptr<MeshData>> sharedTrees_;
};

}  // namespace sw
