#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>

namespace sw {

struct CoroutineTask;

// A frame-stepped sequence written as a C++20 coroutine: `Coroutine Intro() { co_await
// WaitForSeconds(2); ... }`, started with Component::StartCoroutine or awaited by another
// sequence. g++ 12 destroys non-trivial temporaries in a co_await operand twice, so this
// type and every awaiter below are trivially destructible; ownership of the frame lives
// in the scheduler instead.
class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        CoroutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Coroutine get_return_object() noexcept;
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { std::terminate(); }
    };

    explicit Coroutine(Handle h) : handle_(h) {}
    Handle handle() const { return handle_; }

    // Awaiting a sequence runs it nested: the caller resumes when it ends.
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept;

private:
    Handle handle_;
};

enum class WaitKind : uint8_t { None, NextFrame, Seconds, SecondsRealtime, Until, While };

namespace detail {
void SetWait(Coroutine::Handle h, WaitKind kind, double seconds, const void* predicate,
             bool (*call)(const void*));
template <typename F>
bool CallPredicate(const void* f) {
    return (*static_cast<const F*>(f))();
}
}  // namespace detail

// Resumes on the next frame.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        detail::SetWait(h, WaitKind::NextFrame, 0.0, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of scaled game time have passed (never while time is paused).
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        detail::SetWait(h, WaitKind::Seconds, seconds, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        detail::SetWait(h, WaitKind::SecondsRealtime, seconds, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

// Resumes on the first frame the predicate holds. Capture by reference: the predicate
// must stay trivially destructible (see the note on Coroutine).
template <typename F>
struct WaitUntil {
    static_assert(std::is_trivially_destructible_v<F>,
                  "capture by reference or use a function pointer");
    const F& predicate;
    explicit WaitUntil(const F& f) : predicate(f) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        detail::SetWait(h, WaitKind::Until, 0.0, &predicate, &detail::CallPredicate<F>);
    }
    void await_resume() const noexcept {}
};

// Resumes on the first frame the predicate no longer holds.
template <typename F>
struct WaitWhile {
    static_assert(std::is_trivially_destructible_v<F>,
                  "capture by reference or use a function pointer");
    const F& predicate;
    explicit WaitWhile(const F& f) : predicate(f) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        detail::SetWait(h, WaitKind::While, 0.0, &predicate, &detail::CallPredicate<F>);
    }
    void await_resume() const noexcept {}
};

static_assert(std::is_trivially_destructible_v<Coroutine>);
static_assert(std::is_trivially_destructible_v<WaitForNextFrame>);
static_assert(std::is_trivially_destructible_v<WaitForSeconds>);
static_assert(std::is_trivially_destructible_v<WaitForSecondsRealtime>);

}  // namespace sw
