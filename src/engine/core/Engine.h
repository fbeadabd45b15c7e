#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace sw {

class Component;
class GameObject;
class SceneManager;
class CoroutineScheduler;

// Points of the frame where engine modules (input, physics, tweens, rendering) do their work.
enum class FramePhase {
    FrameStart,  // after the clock advanced and scene loads completed, before Start
    Input,
    Physics,
    AfterCoroutines,  // tweens and timers
    EndOfFrame,       // after destruction
    Render,
    Count
};

// Where a hook runs among the hooks of its phase: lower first, equal ones in the order they
// were added. Named where the order matters (docs/ARCHITECTURE.md, "Frame phases").
enum class HookOrder : int {
    Default = 0,
    // Input: the devices' state of this frame, then the UI's events made from it.
    InputRead = -100,
    InputDispatch = 100,
    // AfterCoroutines: animator poses, then tweens (which may move what a pose placed), then
    // timers (which see the frame's tweens done).
    Animation = -100,
    Tweens = 0,
    Timers = 100,
    // EndOfFrame: the UI's layout, then the cameras' placement.
    Layout = -100,
    Cameras = 100,
};

// Base of per-engine services (physics world, tween runner, input state, ...), created on
// first use and destroyed with the engine.
class EngineService {
public:
    virtual ~EngineService() = default;
};

// Owns one game world: its clock, scenes, the per-frame component lists and services.
// Exactly one engine is current at a time; static facades (Time, SceneManager, ...) use it.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Runs one frame in the documented order.
    void Step(float realDelta);
    void StepFrames(int count, float delta);

    Clock& clock() { return clock_; }
    SceneManager& scenes() { return *scenes_; }
    CoroutineScheduler& coroutines() { return *coroutines_; }

    using HookToken = uint64_t;
    HookToken AddHook(FramePhase phase, std::function<void()> hook,
                      HookOrder order = HookOrder::Default);
    void RemoveHook(HookToken token);

    template <typename T>
    T& Service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it != services_.end()) return static_cast<T&>(*it->second);
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        services_.emplace(std::type_index(typeid(T)), std::move(owned));
        serviceOrder_.push_back(&ref);
        return ref;
    }
    template <typename T>
    T* FindService() {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    bool quitRequested = false;

    // Component bookkeeping, used by Component and GameObject.
    void OnComponentLive(Component* c);
    void OnComponentNotLive(Component* c);
    void OnComponentDestroyed(Component* c);
    void QueueDestroy(Object* object, bool isGameObject);

    // Frames stepped so far; tests use it to reason about ordering.
    int64_t frame() const { return clock_.frameCount; }

private:
    void RunHooks(FramePhase phase);
    void RunStartPass();
    void RunUpdatePass();
    void RunLateUpdatePass();
    void FlushDestroyQueue();
    void CompactLists();

    Clock clock_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<CoroutineScheduler> coroutines_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    bool listsNeedCompaction_ = false;
    struct PendingDestroy {
        uint32_t slot;
        uint32_t generation;
        bool isGameObject;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<PendingDestroy> destroyScratch_;
    struct Hook {
        HookToken token;
        std::function<void()> fn;
        int order = 0;
        bool removed = false;
    };
    void PruneHooks();
    // A hook added to the phase that is running goes last for now; ordered at the next frame.
    int runningPhase_ = -1;
    bool hooksNeedOrdering_ = false;
    // A deque keeps a running hook in place while another hook is added to its phase;
    // removed hooks are only flagged until the next frame starts.
    std::deque<Hook> hooks_[static_cast<int>(FramePhase::Count)];
    bool hooksNeedPruning_ = false;
    HookToken nextHook_ = 1;
    std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services_;
    std::vector<EngineService*> serviceOrder_;
    Engine* previous_ = nullptr;
};

}  // namespace sw
