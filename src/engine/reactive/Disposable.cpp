/*
 * Runs a stored action at most once, tracking ownership by whether action_ is set. Moves empty the
 * source, and AddTo passes the handle to a component's lifetime callback or to a group.
 */
#include "engine/reactive/Disposable.h"

#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/reactive/CompositeDisposable.h"

namespace sw {

Disposable::Disposable(Disposable&& other) noexcept
    : action_(std::exchange(other.action_, nullptr)) {}

Disposable& Disposable::operator=(Disposable&& other) noexcept {
    if (this != &other) {
        // Ends the current subscription before its action is overwritten.
        Dispose();
        action_ = std::exchange(other.action_, nullptr);
    }
    return *this;
}

void Disposable::Dispose() {
    // Cleared before running, so a re-entrant Dispose finds nothing to do.
    std::function<void()> action = std::exchange(action_, nullptr);
    if (action) action();
}

void Disposable::AddTo(Component* owner) && {
    if (!owner) {
        Log::Error("Disposable::AddTo: owner is null; disposing now");
        Dispose();
        return;
    }
    if (isDisposed()) return;
    // Shared because std::function needs a copyable callable, and Disposable is move-only.
    auto held = std::make_shared<Disposable>(std::move(*this));
    owner->AddLifetimeCallback([held] { held->Dispose(); });
}

void Disposable::AddTo(CompositeDisposable& group) && {
    group.Add(std::move(*this));
}

}  // namespace sw
