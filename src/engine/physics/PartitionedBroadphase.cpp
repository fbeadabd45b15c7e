#include "engine/physics/PartitionedBroadphase.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace sw {

namespace {

// Proxy marks kept in the filter group, which nothing else reads: every pair and query
// filter of the physics world decides by its own flags.
constexpr int kQuietGroup = 1 << 29;
constexpr int kStaleGroup = 1 << 28;

}  // namespace

PartitionedBroadphase::PartitionedBroadphase(QuietTest quiet, const void* owner)
    : quiet_(quiet), owner_(owner), quietTree_(&noPairs_) {
    // Quiet leaves never search for pairs when they move.
    quietTree_.m_deferedcollide = true;
    stale_.reserve(256);
    // Moving leaves get room ahead of them (half their size in the way they move), so most
    // steps find the new bounds still inside and skip the tree update and its pair search.
    pairing_.setVelocityPrediction(0.5f);
}

PartitionedBroadphase::~PartitionedBroadphase() = default;

bool PartitionedBroadphase::IsQuiet(const btBroadphaseProxy* proxy) {
    return (proxy->m_collisionFilterGroup & kQuietGroup) != 0;
}

btBroadphaseProxy* PartitionedBroadphase::createProxy(const btVector3& aabbMin,
                                                      const btVector3& aabbMax, int shapeType,
                                                      void* userPtr, int collisionFilterGroup,
                                                      int collisionFilterMask,
                                                      btDispatcher* dispatcher) {
    const auto* object = static_cast<const btCollisionObject*>(userPtr);
    const int group = collisionFilterGroup & ~(kQuietGroup | kStaleGroup);
    if (object && quiet_(owner_, *object)) {
        ++quietCount_;
        return quietTree_.createProxy(aabbMin, aabbMax, shapeType, userPtr, group | kQuietGroup,
                                      collisionFilterMask, dispatcher);
    }
    return pairing_.createProxy(aabbMin, aabbMax, shapeType, userPtr, group, collisionFilterMask,
                                dispatcher);
}

void PartitionedBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (!IsQuiet(proxy)) {
        pairing_.destroyProxy(proxy, dispatcher);
        return;
    }
    --quietCount_;
    if (proxy->m_collisionFilterGroup & kStaleGroup)
        stale_.erase(std::find(stale_.begin(), stale_.end(), proxy));
    quietTree_.destroyProxy(proxy, dispatcher);
}

void PartitionedBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                                    const btVector3& aabbMax, btDispatcher* dispatcher) {
    if (!IsQuiet(proxy)) {
        pairing_.setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    if (!(proxy->m_collisionFilterGroup & kStaleGroup)) {
        proxy->m_collisionFilterGroup |= kStaleGroup;
        stale_.push_back(proxy);
    }
}

void PartitionedBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin,
                                    btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

bool PartitionedBroadphase::PrepareQuietQuery() {
    if (skipQuiet_ || quietCount_ == 0) return false;
    if (!stale_.empty()) {
        for (btBroadphaseProxy* proxy : stale_) {
            proxy->m_collisionFilterGroup &= ~kStaleGroup;
            quietTree_.setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, nullptr);
        }
        // What the pair search would do for the tree's shape after moves.
        btDbvt& moved = quietTree_.m_sets[btDbvtBroadphase::DYNAMIC_SET];
        moved.optimizeIncremental(1 + static_cast<int>(stale_.size()) / 100);
        stale_.clear();
    }
    return true;
}

void PartitionedBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                    btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                                    const btVector3& aabbMax) {
    pairing_.rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
    if (PrepareQuietQuery()) quietTree_.rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
}

void PartitionedBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                     btBroadphaseAabbCallback& callback) {
    pairing_.aabbTest(aabbMin, aabbMax, callback);
    if (PrepareQuietQuery()) quietTree_.aabbTest(aabbMin, aabbMax, callback);
}

void PartitionedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    pairing_.calculateOverlappingPairs(dispatcher);
    // Objects that came to rest were just moved into the fixed tree, one insertion each, and
    // Bullet would now re-insert every fixed leaf once more over the next steps. Both leave a
    // row of objects (a course's ground blocks) a chain that every moving object's search
    // runs down; build the tree afresh instead.
    if (pairing_.m_fixedleft > 0) {
        pairing_.m_sets[btDbvtBroadphase::FIXED_SET].optimizeTopDown();
        pairing_.m_fixedleft = 0;
    }
}

btOverlappingPairCache* PartitionedBroadphase::getOverlappingPairCache() {
    return pairing_.getOverlappingPairCache();
}

const btOverlappingPairCache* PartitionedBroadphase::getOverlappingPairCache() const {
    return pairing_.getOverlappingPairCache();
}

void PartitionedBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    pairing_.getBroadphaseAabb(aabbMin, aabbMax);
    if (quietCount_ == 0) return;
    btVector3 qMin, qMax;
    quietTree_.getBroadphaseAabb(qMin, qMax);
    aabbMin.setMin(qMin);
    aabbMax.setMax(qMax);
}

void PartitionedBroadphase::resetPool(btDispatcher* dispatcher) {
    pairing_.resetPool(dispatcher);
    quietTree_.resetPool(dispatcher);
}

}  // namespace sw
