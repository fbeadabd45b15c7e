#pragma once

#include <coroutine>
#include <exception>
#include <type_traits>
#include <vector>

// A frame-stepped sequence of the headless driver, written as a C++20 coroutine:
// `co_await NextFrame{}` lets one frame step, `co_await Other()` runs another sequence to its
// end. The engine's own sequences run inside a frame, after Update; these run between frames,
// where a player's input comes from, and are resumed by their owner's SequenceRunner.
// Like the engine's, the types here are trivially destructible (g++ 12 destroys non-trivial
// co_await temporaries twice); the runner owns the frames.
class SequenceRunner;

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        // Back to the sequence that awaited this one; the first one simply stops.
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            const std::coroutine_handle<> parent = h.promise().parent;
            return parent ? parent : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        SequenceRunner* runner = nullptr;
        std::coroutine_handle<> parent;

        Sequence get_return_object() noexcept { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { std::terminate(); }
    };

    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle() const { return handle_; }

    bool await_ready() const noexcept { return false; }
    inline std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    inline void await_resume() const noexcept;

private:
    Handle handle_;
};

// Suspends until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

// Runs one sequence and those it awaits; destroying it ends them wherever they wait.
class SequenceRunner {
public:
    SequenceRunner() = default;
    ~SequenceRunner() { Clear(); }
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    void Start(Sequence sequence) {
        Clear();
        sequence.handle().promise().runner = this;
        stack_.push_back(sequence.handle());
    }
    // Runs the innermost sequence until it waits for a frame again or all have ended.
    void Resume() {
        if (!stack_.empty() && !stack_.front().done()) stack_.back().resume();
    }
    bool Running() const { return !stack_.empty() && !stack_.front().done(); }

private:
    friend class Sequence;
    void Clear() {
        while (!stack_.empty()) {
            stack_.back().destroy();
            stack_.pop_back();
        }
    }

    // Bottom: the started sequence; top: the one running.
    std::vector<std::coroutine_handle<>> stack_;
};

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.runner = parent.promise().runner;
    child.parent = parent;
    child.runner->stack_.push_back(handle_);
    return handle_;
}

void Sequence::await_resume() const noexcept {
    SequenceRunner* runner = handle_.promise().runner;
    runner->stack_.pop_back();
    handle_.destroy();
}

static_assert(std::is_trivially_destructible_v<Sequence>);
static_assert(std::is_trivially_destructible_v<NextFrame>);
