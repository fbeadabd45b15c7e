#pragma once

#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

class btCollisionObject;

namespace sw {

// Bullet's AABB-tree broadphase in two parts. Objects that can pair with something live in
// a tree that looks for overlapping pairs every step. Quiet ones (the owner's test says so
// when their proxy is made) live in a second tree that only answers ray and box queries:
// moving them just records their new bounds, and the tree catches up before it next
// answers a query. When an object's answer may have changed, the owner re-creates its proxy
// (btCollisionWorld::refreshBroadphaseProxy).
class PartitionedBroadphase final : public btBroadphaseInterface {
public:
    // True: the object pairs with nothing now.
    using QuietTest = bool (*)(const void* owner, const btCollisionObject& object);

    PartitionedBroadphase(QuietTest quiet, const void* owner);
    ~PartitionedBroadphase() override;
    PartitionedBroadphase(const PartitionedBroadphase&) = delete;
    PartitionedBroadphase& operator=(const PartitionedBroadphase&) = delete;

    // Whether the proxy lives in the quiet tree.
    static bool IsQuiet(const btBroadphaseProxy* proxy);
    int quietProxies() const { return quietCount_; }

    // While set, queries leave the quiet tree out (for queries that would reject every quiet
    // object anyway).
    void SetQueriesSkipQuiet(bool skip) { skipQuiet_ = skip; }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& callback, const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override;
    const btOverlappingPairCache* getOverlappingPairCache() const override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;
    void printStats() override {}

private:
    void ReservePairs();
    // Brings the quiet tree's leaves up to the bounds recorded since; false: skip it.
    bool PrepareQuietQuery();

    QuietTest quiet_;
    const void* owner_;
    btDbvtBroadphase pairing_;
    // The quiet tree keeps no pairs: its own search (on creation) goes nowhere.
    btNullPairCache noPairs_;
    btDbvtBroadphase quietTree_;
    int quietCount_ = 0;
    // Quiet proxies whose leaf lags behind their bounds.
    std::vector<btBroadphaseProxy*> stale_;
    bool skipQuiet_ = false;
};

}  // namespace sw
