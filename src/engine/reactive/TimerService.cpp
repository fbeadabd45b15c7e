/*
 * Keeps pending callbacks with an absolute due time on the scaled or unscaled clock and runs the
 * due ones from a frame hook. An entry and its Disposable share a State: the entry owns it, the
 * Disposable only watches it, and whichever sets done first ends the timer. Cancelled entries stay
 * listed until a pass sweeps them, so cancelling never changes the vectors.
 */
#include "engine/reactive/TimerService.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sw {

namespace {
// Whole fixed steps must not fall a frame short: 25 float steps of 0.02 sum to 1e-8 under 0.5.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

TimerService::TimerService() {
    hook_ = Engine::Current().AddHook(
        FramePhase::AfterCoroutines, [this] { Update(); }, HookOrder::Timers);
}

TimerService::~TimerService() {
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(hook_);
}

Disposable TimerService::Schedule(double seconds, bool unscaled, std::function<void()> fn) {
    if (!fn) return {};
    const Clock& clock = Engine::Current().clock();
    // Negative, NaN and infinite delays become 0, so such a timer is due at the next pass.
    const double delay = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    auto state = std::make_shared<State>();
    state->fn = std::move(fn);
    Entry entry{(unscaled ? clock.unscaledTime : clock.time) + delay, unscaled, state};
    (updating_ ? added_ : entries_).push_back(std::move(entry));
    return Disposable([weak = std::weak_ptr<State>(state)] {
        auto s = weak.lock();
        if (!s || s->done) return;
        s->done = true;
        // The callback is destroyed after done is set, so a captured object whose destructor
        // disposes again returns early.
        std::function<void()> dead = std::exchange(s->fn, nullptr);
    });
}

size_t TimerService::pendingCount() const {
    size_t n = 0;
    for (const Entry& e : entries_) n += e.state->done ? 0 : 1;
    for (const Entry& e : added_) n += e.state->done ? 0 : 1;
    return n;
}

void TimerService::Update() {
    const Clock& clock = Engine::Current().clock();
    updating_ = true;
    bool anyDone = false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Callbacks run inside this loop, but Schedule diverts to added_ meanwhile, so s stays
        // valid.
        State& s = *entries_[i].state;
        if (s.done) {
            anyDone = true;
            continue;
        }
        const double now = entries_[i].unscaled ? clock.unscaledTime : clock.time;
        if (now + kTimeEpsilon < entries_[i].due) continue;
        s.done = true;
        anyDone = true;
        std::function<void()> fn = std::exchange(s.fn, nullptr);
        fn();
    }
    updating_ = false;
    if (anyDone) std::erase_if(entries_, [](const Entry& e) { return e.state->done; });
    if (!added_.empty()) {
        for (Entry& e : added_) entries_.push_back(std::move(e));
        added_.clear();
    }
}

}  // namespace sw
