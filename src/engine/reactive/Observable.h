#pragma once

#include "engine/reactive/TimerObservable.h"

namespace sw {

// Factories of time-based event sources.
class Observable {
public:
    // Fires once, `seconds` of scaled game time after subscribing (never while paused).
    static TimerObservable Timer(double seconds) { return {seconds, false}; }
    // Fires once, `seconds` of real time after subscribing, whatever the time scale.
    static TimerObservable TimerUnscaled(double seconds) { return {seconds, true}; }
};

}  // namespace sw
