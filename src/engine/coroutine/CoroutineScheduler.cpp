/*
 * Drives coroutines as tasks, each with a stack of nested frames and one wait condition. A new
 * frame is listed as an orphan until Start or an awaiting coroutine adopts it. Start runs it up to
 * its first wait, and ResumePass continues tasks whose wait is over. Ended tasks are only marked
 * done and leave the list at the end of ResumePass, so code running inside a task may start or
 * stop others.
 */
#include "engine/coroutine/CoroutineScheduler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace sw {

Coroutine Coroutine::promise_type::get_return_object() noexcept {
    Handle h = Handle::from_promise(*this);
    if (Engine::HasCurrent()) Engine::Current().coroutines().RegisterOrphan(h);
    return Coroutine(h);
}

std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        // The nested frame leaves the stack before its caller resumes, so Finish can't destroy it
        // a second time; the caller's await_resume frees it.
        p.task->stack.pop_back();
        return p.continuation;
    }
    if (p.task) p.task->done = true;
    return std::noop_coroutine();
}

// The nested sequence shares its caller's task and starts at once, within the same frame.
std::coroutine_handle<> Coroutine::await_suspend(Handle parent) noexcept {
    CoroutineTask* task = parent.promise().task;
    Engine::Current().coroutines().Adopt(handle_);
    handle_.promise().task = task;
    handle_.promise().continuation = parent;
    task->stack.push_back(handle_);
    task->wait = WaitKind::None;
    return handle_;
}

void Coroutine::await_resume() const noexcept {
    handle_.destroy();
}

namespace detail {
void SetWait(Coroutine::Handle h, WaitKind kind, double seconds, const void* predicate,
             bool (*call)(const void*)) {
    CoroutineTask* task = h.promise().task;
    const Clock& clock = Engine::Current().clock();
    task->wait = kind;
    // Ready compares against this frame, so a wait begun in frame 10 ends in frame 11 at the
    // earliest, even for zero seconds.
    task->waitFrame = clock.frameCount;
    // Only the address is kept, so the predicate has to outlive the wait.
    task->predicate = predicate;
    task->call = call;
    if (kind == WaitKind::Seconds) task->until = clock.time + seconds;
    if (kind == WaitKind::SecondsRealtime) task->until = clock.unscaledTime + seconds;
}
}  // namespace detail

CoroutineScheduler::~CoroutineScheduler() {
    for (auto& t : tasks_) Finish(*t);
    DestroyOrphans();
}

// Without this step DestroyOrphans would free a frame that a task's stack already owns. An
// unlisted handle is ignored.
void CoroutineScheduler::Adopt(Coroutine::Handle h) {
    auto it = std::find(orphans_.begin(), orphans_.end(), h);
    if (it != orphans_.end()) orphans_.erase(it);
}

void CoroutineScheduler::DestroyOrphans() {
    for (auto h : orphans_) h.destroy();
    orphans_.clear();
}

CoroutineHandle CoroutineScheduler::Start(Component* owner, Coroutine routine) {
    Coroutine::Handle h = routine.handle();
    Adopt(h);
    auto task = std::make_unique<CoroutineTask>();
    task->id = nextId_++;
    task->owner = owner;
    task->stack.push_back(h);
    h.promise().task = task.get();
    CoroutineTask& ref = *task;
    // Listed before it runs, so Stop can find the task during its first step. The list holds
    // pointers, so ref stays valid when it grows.
    tasks_.push_back(std::move(task));
    RunTask(ref);
    return CoroutineHandle{ref.id};
}

void CoroutineScheduler::RunTask(CoroutineTask& task) {
    task.running = true;
    task.wait = WaitKind::None;
    task.stack.back().resume();
    task.running = false;
    if (task.done || task.stopRequested) Finish(task);
}

void CoroutineScheduler::Finish(CoroutineTask& task) {
    // Innermost first: each frame's locals die before its caller's.
    while (!task.stack.empty()) {
        task.stack.back().destroy();
        task.stack.pop_back();
    }
    task.done = true;
}

void CoroutineScheduler::Stop(CoroutineHandle handle) {
    for (auto& t : tasks_) {
        if (t->id != handle.id || t->done) continue;
        // A frame can't be destroyed while it is executing, so a running task is only flagged and
        // RunTask finishes it once it suspends.
        if (t->running)
            t->stopRequested = true;
        else
            Finish(*t);
    }
}

void CoroutineScheduler::StopAllFor(const Component* owner) {
    for (auto& t : tasks_) {
        if (t->done || t->owner.Get() != owner) continue;
        if (t->running)
            t->stopRequested = true;
        else
            Finish(*t);
    }
}

// An ended task and an id that has left the list both read as not running.
bool CoroutineScheduler::IsRunning(CoroutineHandle handle) const {
    for (const auto& t : tasks_)
        if (t->id == handle.id) return !t->done;
    return false;
}

size_t CoroutineScheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& t : tasks_) n += t->done ? 0 : 1;
    return n;
}

namespace {
// Frame deltas are floats: 25 steps of 0.02f sum to about 1e-8 below 0.5 s, so a whole
// number of fixed steps needs this much slack not to fall a frame short.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

bool CoroutineScheduler::Ready(const CoroutineTask& task) const {
    const Clock& clock = Engine::Current().clock();
    if (clock.frameCount <= task.waitFrame) return false;
    switch (task.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            // For a 0.5 s wait begun at time 0, a clock at 0.49999999 is enough.
            return clock.time + kTimeTolerance >= task.until;
        case WaitKind::SecondsRealtime:
            return clock.unscaledTime + kTimeTolerance >= task.until;
        case WaitKind::Until:
            return task.call(task.predicate);
        case WaitKind::While:
            return !task.call(task.predicate);
    }
    return true;
}

void CoroutineScheduler::ResumePass() {
    // Tasks started during the pass land beyond count, so they aren't stepped again right after
    // Start ran their first step.
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        CoroutineTask& task = *tasks_[i];
        if (task.done) continue;
        Component* owner = task.owner.Get();
        // A lost or inactive owner ends the sequence for good; activating the object again doesn't
        // continue it.
        if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
            Finish(task);
            continue;
        }
        if (Ready(task)) RunTask(task);
    }
    std::erase_if(tasks_, [](const std::unique_ptr<CoroutineTask>& t) { return t->done; });
}

}  // namespace sw
