#pragma once

// Shared by the physics world's source files only: Bullet and the world's bookkeeping stay
// out of the public headers.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace sw {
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

struct PhysicsWorld::MeshData {
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

}  // namespace sw
