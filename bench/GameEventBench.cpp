/*
 * Measures one SendEvent call that reaches four component handlers, and the allocations it makes.
 * The handlers are registered with GameEventManager through static calls, not with the engine, so
 * the benchmark resets the manager before adding its sinks and again at the end to keep them out
 * of later runs.
 */
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/flow/GameEventManager.h"

namespace {

struct CoinSink : sw::Component {
    int coins = 0;
    // The parameter must hold exactly an int: any_cast on a pointer gives null for other types,
    // and the result is dereferenced at once.
    void OnCoins(GameEvent& e) { coins += *std::any_cast<int>(&e.Param); }
};

// One immediate send with a boxed integer to four component handlers.
void BM_GameEventSendToFourHandlers(benchmark::State& state) {
    sw::Engine engine;
    GameEventManager::ResetForTests();
    for (int i = 0; i < 4; ++i) {
        auto* sink = sw::GameObject::Create("Sink")->AddComponent<CoinSink>();
        GameEventManager::AppendEventHandle(GameEventType::NotificationClickClimeRoulette,
                                            GameEventHandle::Of(sink, &CoinSink::OnCoins));
    }
    const uint64_t before = bench::AllocationCount();
    int64_t sends = 0;
    for (auto _ : state) {
        GameEventManager::SendEvent(GameEventType::NotificationClickClimeRoulette, 5);
        ++sends;
    }
    state.counters["allocs/send"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(sends);
    GameEventManager::ResetForTests();
}
BENCHMARK(BM_GameEventSendToFourHandlers);

}  // namespace
