#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/coroutine/Coroutine.h"

namespace sw {

// One started sequence: its owner, the stack of nested frames and what it waits for.
struct CoroutineTask {
    uint64_t id = 0;
    Ref<Component> owner;
    std::vector<std::coroutine_handle<>> stack;  // bottom: the started frame; top: running
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    int64_t waitFrame = 0;
    const void* predicate = nullptr;
    bool (*call)(const void*) = nullptr;
    bool running = false;
    bool done = false;
    bool stopRequested = false;
};

// Runs the sequences of one engine, once per frame after Update.
class CoroutineScheduler {
public:
    CoroutineScheduler() = default;
    ~CoroutineScheduler();

    CoroutineHandle Start(Component* owner, Coroutine routine);
    void Stop(CoroutineHandle handle);
    void StopAllFor(const Component* owner);
    bool IsRunning(CoroutineHandle handle) const;
    size_t RunningCount() const;

    void ResumePass();
    // Frames created but never started or awaited are freed here.
    void DestroyOrphans();

    // Used by the coroutine machinery.
    void RegisterOrphan(Coroutine::Handle h) { orphans_.push_back(h); }
    void Adopt(Coroutine::Handle h);

private:
    void RunTask(CoroutineTask& task);
    void Finish(CoroutineTask& task);
    bool Ready(const CoroutineTask& task) const;

    std::vector<std::unique_ptr<CoroutineTask>> tasks_;
    std::vector<Coroutine::Handle> orphans_;
    uint64_t nextId_ = 1;
    bool inPass_ = false;
};

}  // namespace sw
