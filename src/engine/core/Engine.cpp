/*
 * Drives one world frame by frame: Step handles pending scenes, runs the phase hooks, starts and
 * updates components, resumes sequences and carries out queued destruction. Components enter and
 * leave the per-frame lists through the OnComponent calls and store their own slot numbers, so
 * leaving means nulling a slot. Because these lists and the hooks can change while they are being
 * walked, removals are only marked at first and tidied up at fixed places in Step.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/coroutine/CoroutineScheduler.h"

namespace sw {

namespace {
Engine* g_current = nullptr;
}

// Engines nest like a stack: each remembers the one it displaced and restores it on destruction,
// so they must be destroyed in reverse order of creation.
Engine::Engine() : previous_(g_current) {
    g_current = this;
    coroutines_ = std::make_unique<CoroutineScheduler>();
    scenes_ = std::make_unique<SceneManager>();
}

Engine::~Engine() {
    // Unloading comes first because tearing down components still calls the coroutine scheduler.
    scenes_->UnloadAll();
    coroutines_.reset();
    // Newest first: a service whose constructor asks for another is recorded after it, so it goes
    // before the one it depends on. The map has no such order, hence the search by pointer.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
        for (auto& [type, service] : services_) {
            if (service.get() == *it) {
                service.reset();
                break;
            }
        }
    }
    services_.clear();
    scenes_.reset();
    g_current = previous_;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

Engine::HookToken Engine::AddHook(FramePhase phase, std::function<void()> hook, HookOrder order) {
    const HookToken token = nextHook_++;
    auto& list = hooks_[static_cast<int>(phase)];
    Hook entry{token, std::move(hook), static_cast<int>(order), false};
    // Inserting in the middle could shift the running hook, so the entry goes to the end, where
    // RunHooks still reaches it this frame. Adding order -100 behind a 100 flags the lists for
    // sorting.
    if (runningPhase_ == static_cast<int>(phase)) {
        hooksNeedOrdering_ =
            hooksNeedOrdering_ || (!list.empty() && list.back().order > entry.order);
        list.push_back(std::move(entry));
    } else {
        // upper_bound lands behind equal orders: a new 0 among -100, 0, 100 goes just before the
        // 100.
        const auto at = std::upper_bound(list.begin(), list.end(), entry.order,
                                         [](int o, const Hook& h) { return o < h.order; });
        list.insert(at, std::move(entry));
    }
    return token;
}

void Engine::RemoveHook(HookToken token) {
    for (auto& list : hooks_)
        for (auto& h : list)
            if (h.token == token) {
                // Flagged rather than erased, since a hook may remove itself while its function is
                // running.
                h.removed = true;
                hooksNeedPruning_ = true;
            }
}

void Engine::PruneHooks() {
    if (hooksNeedOrdering_) {
        hooksNeedOrdering_ = false;
        for (auto& list : hooks_)
            std::stable_sort(list.begin(), list.end(),
                             [](const Hook& a, const Hook& b) { return a.order < b.order; });
    }
    if (!hooksNeedPruning_) return;
    hooksNeedPruning_ = false;
    for (auto& list : hooks_) std::erase_if(list, [](const Hook& h) { return h.removed; });
}

void Engine::RunHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<int>(phase)];
    const int previous = runningPhase_;
    runningPhase_ = static_cast<int>(phase);
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i].removed && list[i].fn) list[i].fn();
    runningPhase_ = previous;
}

void Engine::StepFrames(int count, float delta) {
    for (int i = 0; i < count; ++i) Step(delta);
}

void Engine::Step(float realDelta) {
    PruneHooks();
    clock_.Advance(realDelta);
    scenes_->ProcessPending(clock_.frameCount);
    RunHooks(FramePhase::FrameStart);
    RunStartPass();
    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::Physics);
    RunUpdatePass();
    coroutines_->ResumePass();
    RunHooks(FramePhase::AfterCoroutines);
    RunLateUpdatePass();
    FlushDestroyQueue();
    coroutines_->DestroyOrphans();
    CompactLists();
    RunHooks(FramePhase::EndOfFrame);
    RunHooks(FramePhase::Render);
    scenes_->EndFrame();
}

void Engine::OnComponentLive(Component* c) {
    if (c->hooks_.update && c->updateIndex_ < 0) {
        c->updateIndex_ = static_cast<int32_t>(updaters_.size());
        updaters_.push_back(c);
    }
    if (c->hooks_.lateUpdate && c->lateUpdateIndex_ < 0) {
        c->lateUpdateIndex_ = static_cast<int32_t>(lateUpdaters_.size());
        lateUpdaters_.push_back(c);
    }
    // An index of -1 means not queued, so switching a component off and on before its Start does
    // not queue it twice.
    if (!c->started_ && c->startIndex_ < 0) {
        c->startIndex_ = static_cast<int32_t>(startQueue_.size());
        startQueue_.push_back(c);
    }
}

// The start queue is left alone here, as RunStartPass drops entries that are not live when their
// turn comes.
void Engine::OnComponentNotLive(Component* c) {
    if (c->updateIndex_ >= 0) {
        // Nulled, not erased: an update pass may be walking the list, and the indexes stored in
        // other components must stay right.
        updaters_[static_cast<size_t>(c->updateIndex_)] = nullptr;
        c->updateIndex_ = -1;
        listsNeedCompaction_ = true;
    }
    if (c->lateUpdateIndex_ >= 0) {
        lateUpdaters_[static_cast<size_t>(c->lateUpdateIndex_)] = nullptr;
        c->lateUpdateIndex_ = -1;
        listsNeedCompaction_ = true;
    }
}

void Engine::OnComponentDestroyed(Component* c) {
    OnComponentNotLive(c);
    if (c->startIndex_ >= 0) {
        startQueue_[static_cast<size_t>(c->startIndex_)] = nullptr;
        c->startIndex_ = -1;
    }
}

void Engine::RunStartPass() {
    // Components queued during this pass start next frame.
    const size_t count = startQueue_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        startQueue_[i] = nullptr;
        c->startIndex_ = -1;
        if (!c->live_) continue;  // queued again when it next becomes live
        c->started_ = true;
        c->Start();
    }
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<ptrdiff_t>(count));
    // Entries queued during the pass slid down by count, so their stored slots are rewritten: with
    // count 3, slot 4 becomes 1.
    for (size_t i = 0; i < startQueue_.size(); ++i)
        if (startQueue_[i]) startQueue_[i]->startIndex_ = static_cast<int32_t>(i);
}

void Engine::RunUpdatePass() {
    // Components that go live during the pass are appended past count and wait for the next frame.
    const size_t count = updaters_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updaters_[i];
        if (c && c->started_) c->Update();
    }
}

void Engine::RunLateUpdatePass() {
    const size_t count = lateUpdaters_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = lateUpdaters_[i];
        if (c && c->started_) c->LateUpdate();
    }
}

void Engine::QueueDestroy(Object* object, bool isGameObject) {
    // Slot and generation stand in for a pointer because the object may be gone before the flush,
    // for instance along with its parent; entries that no longer resolve are skipped.
    destroyQueue_.push_back({object->InstanceSlot(), object->InstanceGeneration(), isGameObject});
}

void Engine::FlushDestroyQueue() {
    // Destruction hooks may queue more; those wait for the next frame's flush.
    destroyScratch_.swap(destroyQueue_);
    for (const PendingDestroy& d : destroyScratch_) {
        Object* o = Object::Resolve(d.slot, d.generation);
        if (!o) continue;
        if (d.isGameObject)
            DestroyImmediate(static_cast<GameObject*>(o));
        else
            DestroyImmediate(static_cast<Component*>(o));
    }
    destroyScratch_.clear();
}

void Engine::CompactLists() {
    if (!listsNeedCompaction_) return;
    listsNeedCompaction_ = false;
    auto compact = [](std::vector<Component*>& list, int32_t Component::*index) {
        size_t out = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            // [A, null, B] becomes [A, B] and B's stored index drops from 2 to 1, with the update
            // order kept.
            list[out] = list[i];
            list[out]->*index = static_cast<int32_t>(out);
            ++out;
        }
        list.resize(out);
    };
    compact(updaters_, &Component::updateIndex_);
    compact(lateUpdaters_, &Component::lateUpdateIndex_);
}

}  // namespace sw
