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
// Bodies moving slower than this for kSleepAfter seconds fall asleep. Bullet's own 2 s keeps
// a body that has come to rest simulated for two more seconds, at the cost of a moving one.
constexpr float kSleepLinear = 0.2f;
constexpr float kSleepAngular = 0.2f;
constexpr float kSleepAfter = 0.5f;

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

// The world's bookkeeping, declared in PhysicsWorld's private part.

enum class PhysicsWorld::Binding : uint8_t { None, Static, Moving, Child };

// A transform that colliders or a body are on; it reports its changes to the world.
struct PhysicsWorld::Watch {
    Transform* transform = nullptr;  // null: free slot, or the transform is gone
    std::vector<int32_t> entries;
    int32_t body = -1;
    bool queued = false;  // in changed_ (queries may acknowledge it in between)
};

struct PhysicsWorld::Entry {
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
    uint32_t moves = 0;  // the transform's moveVersion() when its placement was last read
    uint32_t meshRevision = 0;
    bool meshConvex = false;
    bool meshWarned = false;
    bool shapeFailed = false;  // the mesh of meshRevision cannot be used
    bool deferred = false;     // quiet: placement and shape not brought up to date
    bool dirty = false;        // in dirtyEntries_: a setter or its layer changed it
    int32_t watch = -1;
    // MoverOf(go) as last looked up, with the versions it was looked up at.
    const Mover* mover = nullptr;
    uint64_t moversSeen = ~0ull;
    uint64_t hierarchySeen = ~0ull;
};

struct PhysicsWorld::Body {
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

struct PhysicsWorld::Mover {
    const GameObject* object;
    Rigidbody* rb;  // the live body on the object, if any
    int count;      // live bodies and controllers on the object
};

struct PhysicsWorld::PendingEnter {
    Ref<Collider> a;
    Ref<Collider> b;
    glm::vec3 point;  // a point of the first contact, between the two surfaces
};

struct PhysicsWorld::Touch {
    uint64_t key;
    glm::vec3 point;
    bool operator<(const Touch& o) const { return key < o.key; }
};

// Lets the broadphase leave the quiet tree out of the queries made in its scope.
class PhysicsWorld::QuietSkip {
public:
    QuietSkip(PhysicsWorld& world, uint32_t layerMask);
    ~QuietSkip();
    QuietSkip(const QuietSkip&) = delete;
    QuietSkip& operator=(const QuietSkip&) = delete;

private:
    PartitionedBroadphase& broadphase_;
};

struct PhysicsWorld::MeshData {
    // Keeps the key of sharedTrees_ from being reused by another mesh.
    std::shared_ptr<const Mesh> source;
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

}  // namespace sw
