#pragma once

#include <functional>

namespace sw {

class Component;
class CompositeDisposable;

// Ends a subscription (or any resource) once: on Dispose or when the handle is destroyed.
// Move-only. Discarding one ends what it holds at once, hence [[nodiscard]]: keep it, or hand it
// to an owner with AddTo.
class [[nodiscard]] Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> onDispose) : action_(std::move(onDispose)) {}
    Disposable(Disposable&& other) noexcept;
    Disposable& operator=(Disposable&& other) noexcept;
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;
    ~Disposable() { Dispose(); }

    // Idempotent; safe to call from inside the handler it ends.
    void Dispose();
    bool isDisposed() const { return !action_; }

    // Hands this over to `owner`: disposed when the component is destroyed (at once if it
    // already is, or if `owner` is null).
    void AddTo(Component* owner) &&;
    void AddTo(CompositeDisposable& group) &&;

private:
    std::function<void()> action_;
};

}  // namespace sw
