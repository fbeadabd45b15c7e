#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/reactive/Disposable.h"
#include "engine/reactive/Unit.h"

namespace sw {

// A one-shot timer that starts when subscribed: each subscription fires once, `seconds` after
// it was made, unless disposed first. Made by Observable::Timer.
class TimerObservable {
public:
    TimerObservable(double seconds, bool unscaled) : seconds_(seconds), unscaled_(unscaled) {}

    // `fn` takes const Unit& or nothing.
    template <typename F>
    Disposable Subscribe(F&& fn) const {
        if constexpr (std::is_invocable_v<std::decay_t<F>&, const Unit&>) {
            return Schedule([f = std::forward<F>(fn)]() mutable { f(Unit{}); });
        } else {
            static_assert(std::is_invocable_v<std::decay_t<F>&>,
                          "timer handler must take const Unit& or nothing");
            return Schedule(std::function<void()>(std::forward<F>(fn)));
        }
    }

    double seconds() const { return seconds_; }
    bool unscaled() const { return unscaled_; }

private:
    Disposable Schedule(std::function<void()> fn) const;

    double seconds_;
    bool unscaled_;
};

}  // namespace sw
