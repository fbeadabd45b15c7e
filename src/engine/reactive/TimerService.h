#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/reactive/Disposable.h"

namespace sw {

// One-shot timers of one engine, fired on the main thread in the AfterCoroutines phase.
class TimerService final : public EngineService {
public:
    TimerService();
    ~TimerService() override;

    // Calls `fn` once, on the first frame at least `seconds` of scaled (or unscaled) time
    // after now; disposing the result first cancels it.
    Disposable Schedule(double seconds, bool unscaled, std::function<void()> fn);
    size_t pendingCount() const;

    void Update();

private:
    struct State {
        std::function<void()> fn;
        bool done = false;
    };
    struct Entry {
        double due;
        bool unscaled;
        std::shared_ptr<State> state;
    };

    std::vector<Entry> entries_;
    std::vector<Entry> added_;  // scheduled while firing; joins after the pass
    bool updating_ = false;
    Engine::HookToken hook_ = 0;
};

}  // namespace sw
