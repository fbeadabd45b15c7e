#include "engine/physics/PartitionedBroadphase.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace sw {

namespace {

// Proxy marks kept in the filter group, which nothing else reads: every pair and query
// filter of the physics world decides by its own flags.
constexpr int kQuietGroup = 1 << 29;
constexpr int kStaleGroup = 1 << 28;
// A static collider that left the fixed tree once: it moves, so it stays out.
constexpr int kMovedGroup = 1 << 27;
constexpr int kReservedPairs = 1024;
// The fixed tree is rebuilt when more than 1 in this many of its leaves just arrived.
constexpr int kRebuildShare = 4;
// Below this many leaves a rebuild pairs them bottom-up, which grows with the cube of the
// count: Bullet's default of 128 takes milliseconds on a course.
constexpr int kBottomUpLeaves = 16;

}  // namespace

PartitionedBroadphase::PartitionedBroadphase(QuietTest quiet, const void* owner)
    : quiet_(quiet), owner_(owner), quietTree_(&noPairs_) {
    // Quiet leaves never search for pairs when they move.
    quietTree_.m_deferedcollide = true;
    stale_.reserve(256);
    // Moving leaves get room ahead of them (half their size in the way they move), so most
    // steps find the new bounds still inside and skip the tree update and its pair search.
    pairing_.setVelocityPrediction(0.5f);
    ReservePairs();
}

void PartitionedBroadphase::ReservePairs() {
    // The pair cache grows by doubling, in a step that finds new pairs: grow it now to a
    // size that a course's busiest moments stay within, then empty it.
    btOverlappingPairCache* cache = pairing_.getOverlappingPairCache();
    std::vector<btBroadphaseProxy> proxies(kReservedPairs + 1);
    for (size_t i = 0; i < proxies.size(); ++i) {
        proxies[i].m_uniqueId = static_cast<int>(i) + 1;
        proxies[i].m_collisionFilterGroup = proxies[i].m_collisionFilterMask = -1;
    }
    for (int i = 1; i <= kReservedPairs; ++i) cache->addOverlappingPair(&proxies[0], &proxies[i]);
    for (int i = 1; i <= kReservedPairs; ++i)
        cache->removeOverlappingPair(&proxies[0], &proxies[i], nullptr);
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
    const int group = collisionFilterGroup & ~(kQuietGroup | kStaleGroup | kMovedGroup);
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
        if (static_cast<btDbvtProxy*>(proxy)->stage == btDbvtBroadphase::STAGECOUNT)
            proxy->m_collisionFilterGroup |= kMovedGroup;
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
    // Bullet moves every leaf that kept still for a few steps into its fixed tree, and back
    // when it moves again: each move a removal and an insertion (a node allocated), and
    // after each arrival it re-inserts the whole fixed tree over the next steps. For things
    // that come to rest and wake (bodies, the runner at the goal, a moved static collider)
    // that is a hitch for nothing: they stay in the moving tree, bounds unchanged, so only
    // static colliders that never moved settle.
    const int next = (pairing_.m_stageCurrent + 1) % btDbvtBroadphase::STAGECOUNT;
    for (btDbvtProxy* p = pairing_.m_stageRoots[next]; p;) {
        btDbvtProxy* following = p->links[1];
        const auto* object = static_cast<const btCollisionObject*>(p->m_clientObject);
        if ((p->m_collisionFilterGroup & kMovedGroup) || !object || !object->isStaticObject())
            pairing_.setAabb(p, p->m_aabbMin, p->m_aabbMax, dispatcher);
        p = following;
    }

    btDbvt& fixed = pairing_.m_sets[btDbvtBroadphase::FIXED_SET];
    const int fixedBefore = fixed.m_leaves;
    pairing_.calculateOverlappingPairs(dispatcher);
    if (pairing_.m_fixedleft == 0) return;
    pairing_.m_fixedleft = 0;
    // A batch of arrivals (the static colliders of a scene that just loaded) inserted one by
    // one in a row makes a chain that every moving object's search runs down: that tree is
    // built afresh, once. A few arrivals only tidy the tree around them.
    const int settled = fixed.m_leaves - fixedBefore;
    if (settled * kRebuildShare > fixed.m_leaves)
        fixed.optimizeTopDown(kBottomUpLeaves);
    else if (settled > 0)
        fixed.optimizeIncremental(settled);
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
