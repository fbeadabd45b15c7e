/*
 * Passes a timer handler to the current engine's TimerService, or logs an error and returns an
 * empty Disposable when no engine runs.
 */
#include "engine/reactive/TimerObservable.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reactive/TimerService.h"

namespace sw {

Disposable TimerObservable::Schedule(std::function<void()> fn) const {
    if (!Engine::HasCurrent()) {
        Log::Error("Observable::Timer: no engine is running");
        return {};
    }
    return Engine::Current().Service<TimerService>().Schedule(seconds_, unscaled_, std::move(fn));
}

}  // namespace sw
