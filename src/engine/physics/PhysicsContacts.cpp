/*
 * Turns Bullet's contact points into trigger-enter events. After each fixed step CollectOverlaps
 * gathers the overlapping trigger pairs, compares them with overlaps_, the sorted keys of the step
 * before, and queues the new ones in enters_. Step calls DispatchEnters after the frame's steps,
 * and it offers each queued pair to both sides. EntryOf maps a Bullet object back to a collider
 * slot, here and for the queries.
 */
#include "engine/physics/PhysicsWorldInternal.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/PaintSource.h"

// Trigger reports: overlaps found in each step, new ones reported once as OnTriggerEnter.

namespace sw {

using namespace physics_detail;

// Without kBodyObject the user index is the entry slot itself; with it, it is a body slot and
// childIndex picks the collider among the body's children. Returns -1 when nothing matches, so
// check before indexing entries_.
int32_t PhysicsWorld::EntryOf(const btCollisionObject* o, int childIndex) const {
    const int slot = o->getUserIndex();
    if (slot < 0) return -1;
    if (!(o->getUserIndex2() & kBodyObject)) return slot;
    const Body& b = bodies_[static_cast<size_t>(slot)];
    if (childIndex < 0 && b.children.size() == 1) return b.children[0];
    for (int32_t s : b.children)
        if (entries_[static_cast<size_t>(s)].childIndex == childIndex) return s;
    return -1;
}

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
            // Plain objects hold one collider each, so one overlapping point settles the pair. A
            // body's points can belong to different children, so all are scanned.
            if (!compound) break;
        }
    }
    // The merge below needs both lists in ascending key order. With overlaps_ {3, 7} and seen_
    // keys {3, 7, 7, 9}, the second 7 is skipped, only 9 is queued, and overlaps_ becomes {3, 7,
    // 9}.
    std::sort(seen_.begin(), seen_.end());
    // New since the last step: report once. The rest stays as the overlap set.
    size_t j = 0;
    size_t kept = 0;
    uint64_t previous = ~0ull;
    for (const Touch& t : seen_) {
        if (t.key == previous) continue;
        previous = t.key;
        while (j < overlaps_.size() && overlaps_[j] < t.key) ++j;
        if (!(j < overlaps_.size() && overlaps_[j] == t.key)) {
            const auto a = static_cast<int32_t>(t.key >> 32);
            const auto b = static_cast<int32_t>(t.key & 0xffffffffu);
            enters_.push_back({entries_[static_cast<size_t>(a)].ref,
                               entries_[static_cast<size_t>(b)].ref, t.point});
        }
        // Compacts in place: kept never passes the element being read.
        seen_[kept++].key = t.key;
    }
    overlaps_.resize(kept);
    for (size_t i = 0; i < kept; ++i) overlaps_[i] = seen_[i].key;
}

// A pair with this slot that still touches in the next step counts as new. remove_if keeps the
// order that the merge relies on.
void PhysicsWorld::ForgetOverlaps(int32_t slot) {
    const auto s = static_cast<uint32_t>(slot);
    overlaps_.erase(std::remove_if(overlaps_.begin(), overlaps_.end(),
                                   [s](uint64_t key) {
                                       return static_cast<uint32_t>(key >> 32) == s ||
                                              static_cast<uint32_t>(key) == s;
                                   }),
                    overlaps_.end());
}

void PhysicsWorld::DispatchEnters() {
    if (enters_.empty()) return;
    dispatching_.swap(enters_);
    // Every component of the object hears it, enabled or not, as in the mainstream engines
    // (a disabled script can switch itself on in response).
    auto deliver = [this](const Ref<Collider>& self, const Ref<Collider>& other,
                          const glm::vec3& point) {
        Collider* s = self.Get();
        Collider* o = other.Get();
        if (!s || !o || !s->isActiveAndEnabled() || !o->isActiveAndEnabled()) return;
        // Handlers may add or remove components, so the list is copied as Refs first and
        // components() is not walked while they run.
        receivers_.clear();
        for (const auto& c : s->gameObject()->components())
            if (c.get() != s->transform() && !c->IsDestroyRequested())
                receivers_.emplace_back(c.get());
        for (const Ref<Component>& r : receivers_) {
            Component* c = r.Get();
            // Looked up again for each receiver, because the handler before it may have destroyed
            // the other collider.
            Collider* target = other.Get();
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
        deliver(ev.a, ev.b, ev.point);
        deliver(ev.b, ev.a, ev.point);
    }
    dispatching_.clear();
}

}  // namespace sw
