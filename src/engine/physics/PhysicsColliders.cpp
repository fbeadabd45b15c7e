/*
 * Gives colliders a slot in entries_ and keeps their Bullet side matched to the scene. Transforms
 * report changes through shared watches, setters mark entries dirty, and Sync feeds both to
 * SyncEntry, which picks a binding: static, moving, or child of a rigid body. Movers, the objects
 * that carry a body or a capsule, decide that choice, so a change among them or in the hierarchy
 * leads to a full pass. Entries are synced before bodies, because a body's shape is laid out from
 * its children. Unbinding comes before a shape or object is deleted, while Bullet may still refer
 * to it.
 */
#include "engine/physics/PhysicsWorldInternal.h"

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

// Colliders: registration, the objects that move them, their Bullet shapes and objects, and
// the sync that brings Bullet in line with the scene.

namespace sw {

using namespace physics_detail;

// Takes a freed slot if there is one, else grows the array, and links collider and entry both
// ways. The binding starts at None; SyncEntry creates the Bullet side later.
int32_t PhysicsWorld::AllocEntry(Collider& c) {
    int32_t slot;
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
    e.watch = WatchTransform(*e.object3d);
    watches_[static_cast<size_t>(e.watch)].entries.push_back(slot);
    return slot;
}

// Returns the index of the transform's watch, making one if needed. Colliders and a body on one
// object share it, and the transform keeps the index as its listener token, which
// OnTransformChanged gets back.
int32_t PhysicsWorld::WatchTransform(Transform& t) {
    if (t.listener() == this) return t.listenerToken();
    int32_t w;
    if (!freeWatches_.empty()) {
        w = freeWatches_.back();
        freeWatches_.pop_back();
    } else {
        w = static_cast<int32_t>(watches_.size());
        watches_.emplace_back();
    }
    Watch& watch = watches_[static_cast<size_t>(w)];
    watch.transform = &t;
    watch.entries.clear();
    watch.body = -1;
    watch.queued = false;
    t.SetListener(this, w);
    // Whatever it did before it was watched, the first sync of its colliders sees.
    t.AcknowledgeChange();
    return w;
}

void PhysicsWorld::UnwatchEntry(int32_t slot) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    if (e.watch < 0) return;
    auto& list = watches_[static_cast<size_t>(e.watch)].entries;
    // Relies on AllocEntry having listed the slot: the result of find is erased without a check.
    list.erase(std::find(list.begin(), list.end(), slot));
    ReleaseWatchIfUnused(e.watch);
    e.watch = -1;
}

void PhysicsWorld::ReleaseWatchIfUnused(int32_t w) {
    Watch& watch = watches_[static_cast<size_t>(w)];
    if (!watch.entries.empty() || watch.body >= 0) return;
    // The pointer is null if the transform was destroyed first; then there is no listener left to
    // clear.
    if (watch.transform) watch.transform->SetListener(nullptr, -1);
    // changed_ may still hold this index, and Sync passes over a watch with no transform.
    watch.transform = nullptr;
    freeWatches_.push_back(w);
}

void PhysicsWorld::OnTransformChanged(Transform&, int32_t token) {
    if (token >= 0) {
        Watch& watch = watches_[static_cast<size_t>(token)];
        // The queued flag keeps a transform that moves many times between syncs in the list once.
        if (!watch.queued) changed_.push_back(token);
        watch.queued = true;
        return;
    }
    // The transform is being destroyed; its components let go of their watch after.
    watches_[static_cast<size_t>(-1 - token)].transform = nullptr;
}

// Order matters: Unbind needs the Bullet object and the body link, and the object refers to the
// shape, so it is deleted before the shape is.
void PhysicsWorld::FreeEntry(int32_t slot) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    UnwatchEntry(slot);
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

// The slot survives disabling, so a collider enabled again reuses it. Nothing is added to Bullet
// here; the full pass requested below does that.
void PhysicsWorld::OnColliderEnabled(Collider& c) {
    if (c.slot_ < 0) AllocEntry(c);
    Entry& e = entries_[static_cast<size_t>(c.slot_)];
    if (e.wanted) return;
    e.wanted = true;
    structureDirty_ = true;
    // A capsule moves its object by itself, so it counts as a mover without a body, and colliders
    // beneath it become moving ones.
    if (e.kind == ColliderShape::Capsule) AddMover(c.gameObject(), nullptr);
}

void PhysicsWorld::OnColliderDisabled(Collider& c) {
    if (c.slot_ < 0) return;
    Entry& e = entries_[static_cast<size_t>(c.slot_)];
    if (!e.wanted) return;
    e.wanted = false;
    // Must precede the deletes below, as it takes the object out of the world and the shape out of
    // its body's compound.
    Unbind(c.slot_);
    ForgetOverlaps(c.slot_);
    // A hidden course keeps its scene but not its Bullet side: the object and the shape are
    // made again from the collider when it is enabled again. A mesh keeps its triangle tree
    // and shape, which cost far more to build again than they hold.
    if (e.kind != ColliderShape::Mesh) {
        delete e.object;
        e.object = nullptr;
        DestroyShape(e);
    }
    if (e.kind == ColliderShape::Capsule) RemoveMover(c.gameObject(), nullptr);
}

void PhysicsWorld::OnColliderDestroyed(Collider& c) {
    if (c.slot_ < 0) return;
    OnColliderDisabled(c);
    FreeEntry(c.slot_);
}

// Queues the entry once however many setters run before the next sync. The collider must already
// have a slot, since it is used unchecked.
void PhysicsWorld::OnColliderChanged(Collider& c) {
    Entry& e = entries_[static_cast<size_t>(c.slot_)];
    if (e.dirty) return;
    e.dirty = true;
    dirtyEntries_.push_back(c.slot_);
}

void PhysicsWorld::OnColliderMeshChanged() {
    // Asks for a full pass, in which SyncEntry compares mesh revisions and rebuilds the shapes
    // that are behind.
    structureDirty_ = true;
}

// Counts the enabled bodies and capsules on an object. With one of both the count is 2; disabling
// the body clears rb and leaves 1, so the object still moves its colliders as a capsule.
void PhysicsWorld::AddMover(const GameObject* go, Rigidbody* rb) {
    structureDirty_ = true;
    // Entries cache pointers into movers_, which an insert can move, so the version changes to
    // make them look again.
    ++moversVersion_;
    // movers_ is kept sorted by object address, which the binary searches here, in RemoveMover and
    // in FindMover depend on.
    auto it = std::lower_bound(movers_.begin(), movers_.end(), go,
                               [](const Mover& m, const GameObject* o) { return m.object < o; });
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
    if (rb && it->rb == rb) it->rb = nullptr;
    if (--it->count <= 0) movers_.erase(it);
}

const PhysicsWorld::Mover* PhysicsWorld::FindMover(const GameObject* go) const {
    auto it = std::lower_bound(movers_.begin(), movers_.end(), go,
                               [](const Mover& m, const GameObject* o) { return m.object < o; });
    return it != movers_.end() && it->object == go ? &*it : nullptr;
}

// Caches the search up the hierarchy in the entry. The result holds while neither the movers nor
// the hierarchy have changed; a cached null is valid too, so a static collider doesn't repeat the
// walk.
const PhysicsWorld::Mover* PhysicsWorld::MoverOf(Entry& e) const {
    const uint64_t hierarchy = GameObject::HierarchyVersion();
    if (e.moversSeen != moversVersion_ || e.hierarchySeen != hierarchy) {
        e.mover = MoverOf(e.go);
        e.moversSeen = moversVersion_;
        e.hierarchySeen = hierarchy;
    }
    return e.mover;
}

// Starts at the object itself and stops at the first mover above it, so under nested bodies a
// collider belongs to the innermost one.
const PhysicsWorld::Mover* PhysicsWorld::MoverOf(const GameObject* go) const {
    if (movers_.empty()) return nullptr;
    for (const GameObject* o = go; o; o = o->parentObject())
        if (const Mover* m = FindMover(o)) return m;
    return nullptr;
}

// Packs layer, trigger and moving state into the object's second user index. It reads e.layer,
// e.trigger and e.binding, so those must be set beforehand.
int PhysicsWorld::FilterFlags(const Entry& e) const {
    int f = e.layer << kLayerShift;
    if (e.trigger) f |= kTrigger;
    if (e.binding == Binding::Moving) f |= kMoving;
    return f;
}

// Puts an unbound entry into Bullet, either as its own collision object or as a child of a body.
// The first case needs a shape; SyncEntry falls back to None when there isn't one.
void PhysicsWorld::Bind(int32_t slot, Binding binding, int32_t body) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    e.binding = binding;
    if (binding == Binding::Static || binding == Binding::Moving) {
        // Unbinding leaves the object allocated, so binding again can reuse it with fresh flags
        // and placement.
        if (!e.object) e.object = new btCollisionObject();
        e.object->setCollisionShape(e.shape);
        int flags = binding == Binding::Static ? btCollisionObject::CF_STATIC_OBJECT
                                               : btCollisionObject::CF_KINEMATIC_OBJECT;
        // A trigger still reports its overlaps, but contacts with it push nothing.
        if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.object->setCollisionFlags(flags);
        e.object->setUserIndex(slot);
        e.object->setUserIndex2(FilterFlags(e));
        e.object->setUserIndex3(e.ownerId);
        const glm::vec3 offset = e.rotation * (e.centerApplied * e.scale);
        // A capsule stays upright however its object is turned; the rotation affects only the
        // offset of its centre.
        const glm::quat rot =
            e.kind == ColliderShape::Capsule ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : e.rotation;
        const btTransform t = MakeTransform(e.position + offset, rot);
        e.object->setWorldTransform(t);
        e.object->setInterpolationWorldTransform(t);
        ++layerObjects_[e.layer];
        world_->addCollisionObject(e.object, btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
        // Bullet skips a pair in which neither side is active, so a static collider costs nothing
        // against sleeping bodies, while a moving one stays awake.
        e.object->forceActivationState(binding == Binding::Static ? ISLAND_SLEEPING
                                                                  : DISABLE_DEACTIVATION);
    } else if (binding == Binding::Child) {
        Body& b = bodies_[static_cast<size_t>(body)];
        e.body = body;
        // The compound has no such child yet. LayoutBody assigns the index when the dirty body is
        // rebuilt, and until then -1 tells Unbind and SyncBody to leave the compound alone.
        e.childIndex = -1;
        b.children.push_back(slot);
        b.dirty = true;
    }
}

// Takes the entry out of Bullet and back to Binding::None, but frees neither object nor shape. On
// an unbound entry it changes nothing of Bullet's.
void PhysicsWorld::Unbind(int32_t slot) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    if (e.deferred) {
        e.deferred = false;
        --deferredEntries_;
    }
    if (e.binding == Binding::Static || e.binding == Binding::Moving) {
        if (e.object->getBroadphaseHandle()) {
            // Has to come before the removal, which takes away the bounds it tests against. Bodies
            // asleep on this collider would otherwise hang in place.
            WakeBodiesNear(*e.object);
            world_->removeCollisionObject(e.object);
            --layerObjects_[e.layer];
        }
    } else if (e.binding == Binding::Child) {
        Body& b = bodies_[static_cast<size_t>(e.body)];
        if (e.childIndex >= 0 && b.compound) {
            // Bullet fills the hole with the last child; mirror that in our child order.
            const int last = b.compound->getNumChildShapes() - 1;
            // The child goes at once rather than at the next rebuild, because callers may delete
            // its shape right after this. If child 1 of 0 to 3 leaves, the child with index 3
            // takes index 1.
            b.compound->removeChildShapeByIndex(e.childIndex);
            for (int32_t other : b.children) {
                Entry& o = entries_[static_cast<size_t>(other)];
                if (o.childIndex == last) o.childIndex = e.childIndex;
            }
        }
        b.children.erase(std::find(b.children.begin(), b.children.end(), slot));
        b.dirty = true;
    }
    e.binding = Binding::None;
    e.body = -1;
    e.childIndex = -1;
}

// Wakes sleeping simulated bodies whose bounds overlap those of the object. When a scan meets no
// sleeper at all, noSleepers_ lets further calls return early; a body woken in this scan still
// counts as one, so the next call looks again.
void PhysicsWorld::WakeBodiesNear(const btCollisionObject& object) {
    const btBroadphaseProxy* p = object.getBroadphaseHandle();
    if (!p || noSleepers_) return;
    bool sleeper = false;
    for (Body& b : bodies_) {
        if (!b.inWorld || b.kinematic || b.body->isActive()) continue;
        sleeper = true;
        const btBroadphaseProxy* q = b.body->getBroadphaseHandle();
        if (q && TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, q->m_aabbMin, q->m_aabbMax))
            b.body->activate(true);
    }
    noSleepers_ = !sleeper;
}

// Boils a shape's size down to four numbers that SyncEntry compares with e.params to notice a
// resize. A box of size (2, 1, 1) under scale (1, -4, 1) gives half extents (1, 2, 0.5): mirroring
// is dropped, and kMinExtent keeps a zero size from collapsing the shape.
glm::vec4 PhysicsWorld::DesiredParams(const Entry& e, const glm::vec3& scale) const {
    switch (e.kind) {
        case ColliderShape::Sphere: {
            const auto& s = static_cast<const SphereCollider&>(*e.collider);
            return {std::max(std::fabs(s.radius()) * MaxAbs(scale), kMinExtent), 0, 0, 0};
        }
        case ColliderShape::Box: {
            const auto& b = static_cast<const BoxCollider&>(*e.collider);
            const glm::vec3 he = glm::max(glm::abs(b.size() * scale) * 0.5f, glm::vec3(kMinExtent));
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
    if (m.convex()) return true;
    // Bullet cannot simulate concave shapes; a simulated body gets the hull.
    if (e.collider->isTrigger()) return false;
    const Mover* mover = MoverOf(e);
    // The answer depends on the mover and its kinematic flag, so SyncEntry asks again on each
    // visit and rebuilds when it differs from e.meshConvex.
    return mover && mover->rb && !mover->rb->isKinematic;
}

// Creates e.shape for the collider's kind. It returns false with no shape for a mesh that is empty
// or fails validation; SyncEntry remembers that and tries again once the mesh revision changes.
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
            // Bullet expects the full length between the two cap centres, while p.y is half of it.
            e.shape = new btCapsuleShape(p.x, 2.0f * p.y);
            break;
        case ColliderShape::Mesh: {
            auto& m = static_cast<MeshCollider&>(*e.collider);
            // Recorded before the early returns, so a mesh that failed looks up to date and isn't
            // tried again at each sync.
            e.meshRevision = m.meshRevision();
            e.meshConvex = convex;
            // A collider with no geometry is left without a shape quietly; it isn't reported as an
            // error.
            if (m.vertices().empty() && m.indices().empty()) return false;
            const std::string problem = m.Validate();
            if (!problem.empty()) {
                if (!e.meshWarned)
                    Log::Error("MeshCollider on '" + m.gameObject()->name() + "': " + problem);
                e.meshWarned = true;
                return false;
            }
            // The tree is built unscaled and each collider wraps it with its own scale, so
            // colliders of different sizes can share one. Hulls are not shared.
            if (std::shared_ptr<MeshData> tree = convex ? nullptr : SharedTree(m)) {
                e.shape = new btScaledBvhTriangleMeshShape(tree->bvh.get(), ToBt(scale));
                e.mesh = std::move(tree);
                break;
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
                // Bullet reads the vertex and index arrays in place, so they have to live as long
                // as the shape; MeshData owns them and e.mesh keeps it alive.
                data->array = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(data->indices.size() / 3), data->indices.data(),
                    3 * static_cast<int>(sizeof(int)), static_cast<int>(m.vertices().size()),
                    data->vertices.data(), 3 * static_cast<int>(sizeof(float)));
                data->bvh = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
                e.shape = new btScaledBvhTriangleMeshShape(data->bvh.get(), ToBt(scale));
                if (m.sharedMesh()) {
                    data->source = m.sharedMesh();
                    // The map holds weak pointers, so a tree goes away with its last holder.
                    // Entries left behind that way are cleared when a new tree is added.
                    std::erase_if(sharedTrees_, [](const auto& t) { return t.second.expired(); });
                    std::shared_ptr<MeshData> tree = std::move(data);
                    sharedTrees_[tree->source.get()] = tree;
                    e.mesh = std::move(tree);
                    break;
                }
            }
            e.mesh = std::move(data);
            break;
        }
    }
    e.params = glm::vec4(-1.0f);
    // New shapes get their margins and final dimensions from the same code as resized ones, so
    // both end up alike.
    UpdateShape(e, p, scale);
    return true;
}

// Returns null if the collider has no shared mesh, no tree was built for it, or the tree has since
// been freed.
std::shared_ptr<PhysicsWorld::MeshData> PhysicsWorld::SharedTree(const MeshCollider& m) const {
    if (!m.sharedMesh()) return nullptr;
    const auto it = sharedTrees_.find(m.sharedMesh().get());
    return it == sharedTrees_.end() ? nullptr : it->second.lock();
}

void PhysicsWorld::UpdateShape(Entry& e, const glm::vec4& p, const glm::vec3& scale) {
    switch (e.kind) {
        case ColliderShape::Sphere:
            static_cast<btSphereShape*>(e.shape)->setUnscaledRadius(p.x);
            break;
        case ColliderShape::Box: {
            // The margin lies inside the box; keep it small against thin boxes.
            auto* box = static_cast<btBoxShape*>(e.shape);
            // Capped at a fifth of the thinnest half extent: for (1, 1, 0.01) the margin is at
            // most 0.002, leaving a core of 0.008, so the outer size is still 0.01. The dimensions
            // are set after the margin because btBoxShape adjusts them when its margin changes.
            const float margin = std::min(kBoxMargin, 0.2f * std::min({p.x, p.y, p.z}));
            box->setMargin(margin);
            box->setImplicitShapeDimensions(btVector3(p.x - margin, p.y - margin, p.z - margin));
            break;
        }
        case ColliderShape::Capsule: {
            // A capsule is a segment with its whole radius as margin.
            auto* capsule = static_cast<btCapsuleShape*>(e.shape);
            capsule->setImplicitShapeDimensions(btVector3(p.x, p.y, p.x));
            // The qualified call goes past btCapsuleShape's own setMargin, which doesn't simply
            // store the value.
            capsule->btConvexInternalShape::setMargin(p.x);
            break;
        }
        case ColliderShape::Mesh:
            // Only the wrapper or hull is rescaled, so a new scale needs no new triangle tree.
            e.shape->setLocalScaling(ToBt(scale));
            break;
    }
    e.params = p;
}

void PhysicsWorld::DestroyShape(Entry& e) {
    // The shape goes first because it may point into the mesh data released after it.
    delete e.shape;
    e.shape = nullptr;
    e.mesh.reset();
}

// Tells whether something changed that can alter how colliders are bound, which the lists of moved
// and dirty entries would not show.
bool PhysicsWorld::NeedsFullSync() const {
    if (structureDirty_ || moversVersion_ != moversSynced_ ||
        GameObject::HierarchyVersion() != hierarchySynced_)
        return true;
    // A body turning simulated or kinematic changes how its mesh colliders are built.
    for (const Body& b : bodies_)
        if (b.rb && b.wanted && b.rb->isKinematic != b.kinematic) return true;
    return false;
}

// Only what changed is visited: colliders whose transform (or one above it) changed are
// placed anew, and colliders a setter or a layer change marked are synced. When something
// that decides how colliders are bound changed (colliders or movers came or went, the
// hierarchy changed), every collider is synced in full instead.
void PhysicsWorld::Sync() {
    // A call that arrives while a sync is running returns at once, so entries aren't changed
    // underneath the outer pass.
    if (syncing_) return;
    syncing_ = true;
    const bool full = NeedsFullSync();
    // The markers are taken over before the work starts, so a change made during the pass is still
    // noticed by the next one.
    structureDirty_ = false;
    moversSynced_ = moversVersion_;
    hierarchySynced_ = GameObject::HierarchyVersion();

    // A transform is acknowledged where its placement is read (SyncEntry, SyncBody): one
    // whose colliders all wait (quiet) stays reported and quiet until they are caught up.
    for (const int32_t w : changed_) {
        Watch& watch = watches_[static_cast<size_t>(w)];
        watch.queued = false;
        // In a full pass the list is only unqueued here; the loop below visits those entries
        // anyway.
        if (!watch.transform || full) continue;
        for (const int32_t slot : watch.entries) {
            const Entry& e = entries_[static_cast<size_t>(slot)];
            if (e.wanted || e.binding != Binding::None) SyncEntry(slot, true);
        }
    }
    changed_.clear();

    if (full) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            // Entries no longer wanted but still bound are visited too, so that they get unbound.
            if (e.collider && (e.wanted || e.binding != Binding::None))
                SyncEntry(static_cast<int32_t>(i), true);
            entries_[i].dirty = false;
        }
    } else if (!dirtyEntries_.empty()) {
        // In slot order, as a full pass would meet them: the order colliders enter Bullet in
        // decides the order of its pairs.
        std::sort(dirtyEntries_.begin(), dirtyEntries_.end());
        for (const int32_t slot : dirtyEntries_) {
            Entry& e = entries_[static_cast<size_t>(slot)];
            if (!e.dirty) continue;  // synced since it was marked, or a freed slot
            e.dirty = false;
            if (e.collider && (e.wanted || e.binding != Binding::None)) SyncEntry(slot, true);
        }
    }
    dirtyEntries_.clear();
    // Runs after the entries, whose sync marks bodies dirty or shapeDirty and refreshes the child
    // placements read here.
    for (int32_t i = 0; i < static_cast<int32_t>(bodies_.size()); ++i)
        if (bodies_[static_cast<size_t>(i)].rb && bodies_[static_cast<size_t>(i)].wanted)
            SyncBody(i);
    if (PopulatedLayers() != classifiedFor_) Reclassify();
    syncing_ = false;
}

// Places the quiet colliders that Sync left waiting. Passing false forbids deferring them again,
// and the loop ends as soon as the count reaches zero.
void PhysicsWorld::CatchUpDeferred() {
    if (deferredEntries_ == 0) return;
    const bool wasSyncing = syncing_;
    syncing_ = true;
    for (int32_t i = 0; i < static_cast<int32_t>(entries_.size()) && deferredEntries_ > 0; ++i)
        if (entries_[static_cast<size_t>(i)].deferred) SyncEntry(i, false);
    // Restores the earlier value rather than false, so a call made during a sync doesn't end the
    // guard of the outer one.
    syncing_ = wasSyncing;
}

// Brings up to date just what Bullet finds in a box, using the bounds it holds at that moment. If
// colliders or movers came or went, a full Sync runs instead.
void PhysicsWorld::SyncRegion(const glm::vec3& min, const glm::vec3& max, uint32_t layerMask) {
    if (structureDirty_) {
        Sync();
        return;
    }
    if (syncing_) return;
    // Collects slots of entries and bodies in one list. Bodies are stored as -2 - slot, so body 0
    // is -2 and body 3 is -5, and -2 - s turns them back; -1 is left out as it means no slot.
    struct Collect final : btBroadphaseAabbCallback {
        std::vector<int32_t>* out;
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const int slot = o->getUserIndex();
            // Bodies as -2 - slot, entries as their slot.
            if (slot >= 0) out->push_back(o->getUserIndex2() & kBodyObject ? -2 - slot : slot);
            return true;
        }
    } collect;
    regionScratch_.clear();
    collect.out = &regionScratch_;
    {
        const QuietSkip skip(*this, layerMask);
        broadphase_->aabbTest(ToBt(min), ToBt(max), collect);
    }
    // A body's colliders first: its shape is placed from their transforms.
    const size_t found = regionScratch_.size();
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

// Works out how the collider should be bound, then reads its transform, then fixes its shape, and
// last either binds it anew or patches the existing object. Comparing with the values stored in
// the entry at each stage keeps an unchanged collider cheap.
void PhysicsWorld::SyncEntry(int32_t slot, bool mayDefer) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    e.dirty = false;
    Collider& c = *e.collider;
    GameObject* go = c.gameObject();
    // The trigger setting has no effect on a capsule.
    const bool trigger = c.isTrigger() && e.kind != ColliderShape::Capsule;
    const int layer = go->layer() & 31;

    Binding want = Binding::None;
    int32_t wantBody = -1;
    int owner = -1;
    if (e.wanted) {
        if (e.kind == ColliderShape::Capsule) {
            want = Binding::Moving;
            owner = static_cast<int>(go->InstanceSlot());
        } else if (const Mover* m = MoverOf(e)) {
            owner = static_cast<int>(m->object->InstanceSlot());
            // A trigger under a body gets its own moving object, since as a child it would become
            // part of the body's solid shape.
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
        if (!e.deferred) {
            e.deferred = true;
            ++deferredEntries_;
        }
        return;
    }
    // From here on the entry is really brought up to date, so it leaves the count that
    // CatchUpDeferred runs down.
    if (e.deferred) {
        e.deferred = false;
        --deferredEntries_;
    }

    Transform* t = go->transform();
    // A centred sphere that only turned since it was placed (a spinning pickup) is where it
    // was: its world matrix need not even be made. Its rotation is Bullet's only once it moves.
    const bool onlyTurned = (want == Binding::Static || want == Binding::Moving) &&
                            want == e.binding && wantBody == e.body && trigger == e.trigger &&
                            owner == e.ownerId && e.kind == ColliderShape::Sphere &&
                            c.center() == glm::vec3(0.0f) && e.centerApplied == glm::vec3(0.0f) &&
                            t->moveVersion() == e.moves;
    bool moved = false;
    if (onlyTurned) {
        t->AcknowledgeChange();
    } else {
        const glm::mat4& m = t->localToWorldMatrix();
        // Acknowledged once the matrix has been read, so the next change is reported again. The
        // deferred return above skips this on purpose.
        t->AcknowledgeChange();
        if (std::memcmp(&m, &e.matrix, sizeof(glm::mat4)) != 0) {
            e.matrix = m;
            const glm::vec3 position(m[3]);
            const glm::quat rotation = t->rotation();
            const glm::vec3 scale = t->lossyScale();
            // Turning a centred sphere changes nothing Bullet sees (spinning pickups).
            const bool rotationMatters =
                e.kind != ColliderShape::Sphere || c.center() != glm::vec3(0.0f);
            moved = position != e.position || scale != e.scale ||
                    (rotationMatters && rotation != e.rotation);
            e.position = position;
            e.rotation = rotation;
            e.scale = scale;
        }
    }
    e.moves = t->moveVersion();

    bool shapeChanged = false;
    if (want != Binding::None) {
        // A shape that could not be built isn't tried again at each sync; for a mesh, a new
        // revision below overrides that.
        bool rebuild = !e.shape && !e.shapeFailed;
        if (e.kind == ColliderShape::Mesh) {
            const auto& mesh = static_cast<const MeshCollider&>(c);
            if (mesh.meshRevision() != e.meshRevision ||
                (e.shape && MeshConvexFor(e) != e.meshConvex))
                rebuild = true;
        }
        if (rebuild) {
            // Detaches Bullet from the old shape before it is deleted. It also sets the binding to
            // None, so the comparison further down binds the entry again with the new shape.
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
        if (!e.shape) want = Binding::None;
    }
    const bool centerChanged = c.center() != e.centerApplied;
    // Updated before Bind, which places the object from it.
    e.centerApplied = c.center();

    if (want != e.binding || wantBody != e.body || trigger != e.trigger || owner != e.ownerId) {
        // Runs before e.layer changes, because it lowers the count of the layer the object was
        // added under. The new values are then set before Bind, which builds flags and counts from
        // them.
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
        // The body lays out its compound again in SyncBody. A plain move needs no mark, as
        // SyncBody compares child placements itself.
        if (shapeChanged || centerChanged) bodies_[static_cast<size_t>(e.body)].shapeDirty = true;
        e.layer = layer;
        return;
    }
    if (layer != e.layer) {
        --layerObjects_[e.layer];
        ++layerObjects_[layer];
        e.layer = layer;
        e.object->setUserIndex2(FilterFlags(e));
        // Pairs were filtered under the old layer, so the proxy is refreshed after the new flags
        // are in place.
        world_->refreshBroadphaseProxy(e.object);
    }
    if (moved || centerChanged) {
        const glm::vec3 offset = e.rotation * (e.centerApplied * e.scale);
        const glm::quat rot =
            e.kind == ColliderShape::Capsule ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : e.rotation;
        // The centre is scaled and then turned with the object, as in Bind, so a patched object
        // lands where a newly bound one would.
        e.object->setWorldTransform(MakeTransform(e.position + offset, rot));
    }
    if (moved || centerChanged || shapeChanged) {
        // A sleeping body neither sees a static collider leave nor arrive: wake those at its
        // old bounds (they may have rested on it) and at its new ones (it may now be in them).
        const bool wakeNeighbours = e.binding == Binding::Static;
        if (wakeNeighbours) WakeBodiesNear(*e.object);
        world_->updateSingleAabb(e.object);
        if (wakeNeighbours) WakeBodiesNear(*e.object);
    }
}

}  // namespace sw
