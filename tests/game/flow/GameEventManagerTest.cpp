/*
 * Pins down the delivery rules of the static GameEventManager: order, duplicates, removal, ids,
 * lookup by name, the queue, and what happens when handlers change the list or throw. Component
 * methods, plain object methods, free functions and lambdas are wrapped in a GameEventHandle and
 * registered for an event type. Named listeners record their calls in the shared g_calls vector,
 * which Who() reduces to names for comparison. SendEvent delivers at once and RequestEvent waits
 * for DrainEventQueue, but both draw ids from one counter. The fixture clears the vector and
 * creates the two component listeners before each test.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/flow/GameEventManager.h"
#include "support/GameGlobals.h"

namespace {

struct Call {
    std::string who;
    // Kept for comparing addresses, not for reading: the record may be gone once the send returns.
    // That is why type and id are copied during the call.
    const GameEvent* record;
    GameEventType type;
    int32_t id;
};
std::vector<Call> g_calls;

// A component listener, as the game's handlers are.
struct Listener : sw::Component {
    std::string name;
    explicit Listener(std::string n = "L") : name(std::move(n)) {}
    void OnEvent(GameEvent& e) { g_calls.push_back({name, &e, e.EventType, e.EventId}); }
    void OnOther(GameEvent& e) { g_calls.push_back({name + ".other", &e, e.EventType, e.EventId}); }
    // Builds a new handle on each call, so a test that removes with Handle() relies on handle
    // equality and not on keeping the registered one.
    GameEventHandle Handle() { return GameEventHandle::Of(this, &Listener::OnEvent); }
};

// A listener that is not a scene object.
struct Plain {
    void OnEvent(GameEvent& e) { g_calls.push_back({"plain", &e, e.EventType, e.EventId}); }
};

void FreeHandler(GameEvent& e) {
    g_calls.push_back({"free", &e, e.EventType, e.EventId});
}

// Names in call order, which is enough for tests that check who ran and in what sequence.
std::vector<std::string> Who() {
    std::vector<std::string> out;
    for (const auto& c : g_calls) out.push_back(c.who);
    return out;
}

using Names = std::vector<std::string>;
constexpr GameEventType kTab = GameEventType::NotificationClickSkinTab;
constexpr GameEventType kGoalTab = GameEventType::NotificationClickGoalTab;

class GameEventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // g_calls is a global, so calls from an earlier test would otherwise still be in it.
        g_calls.clear();
        a = sw::GameObject::Create("A")->AddComponent<Listener>("a");
        b = sw::GameObject::Create("B")->AddComponent<Listener>("b");
    }
    sw::Engine engine;
    sw::test::FreshEventBus bus_;
    Listener* a = nullptr;
    Listener* b = nullptr;
};

TEST_F(GameEventManagerTest, HandlersRunInRegistrationOrderWithTheIdenticalRecord) {
    // b goes in before a although a was created first, so the expected order can only come from
    // registration.
    GameEventManager::AppendEventHandle(kTab, b->Handle());
    GameEventManager::AppendEventHandle(kTab, a->Handle());
    const GameEvent* seen = nullptr;
    // A lambda has no object of its own, so the address of seen is passed as the owner that
    // identifies the handle.
    GameEventManager::AppendEventHandle(kTab, GameEventHandle::Of(&seen, [&](GameEvent& e) {
                                            seen = &e;
                                            EXPECT_EQ(e.TimeStamp, 0.0f);
                                            EXPECT_TRUE(e.IsValid());
                                            // On a mismatch ASSERT returns from the lambda, so the
                                            // any_cast below is not reached with the wrong type.
                                            ASSERT_EQ(e.Param.type(), typeid(std::string));
                                            EXPECT_EQ(std::any_cast<std::string>(e.Param),
                                                      "BREAD_02");
                                        }));

    // The payload is wrapped in std::string because std::any matches the exact type; a bare
    // literal would be stored as const char* and fail the type check.
    GameEventManager::SendEvent(kTab, std::string("BREAD_02"));

    ASSERT_EQ(Who(), (Names{"b", "a"}));
    // Equal addresses show that the handlers share one record and do not each get a copy.
    EXPECT_EQ(g_calls[0].record, g_calls[1].record);
    EXPECT_EQ(g_calls[1].record, seen);
    EXPECT_EQ(g_calls[0].type, kTab);
    EXPECT_EQ(g_calls[0].id, g_calls[1].id);
}

TEST_F(GameEventManagerTest, DuplicatesAreCalledPerRegistrationAndRemovalTakesTheFirstOnly) {
    GameEventManager::AppendEventHandle(kTab, a->Handle());
    GameEventManager::AppendEventHandle(kTab, b->Handle());
    GameEventManager::AppendEventHandle(kTab, GameEventHandle::Of(a, &Listener::OnOther));
    GameEventManager::AppendEventHandle(kTab, a->Handle());
    GameEventManager::SendEvent(kTab, {});
    EXPECT_EQ(Who(), (Names{"a", "b", "a.other", "a"}));

    g_calls.clear();
    // The list a, b, a.other, a loses its front entry and becomes b, a.other, a. Had the last a
    // been taken instead, the result would be a, b, a.other.
    GameEventManager::RemoveEventHandle(kTab, a->Handle());
    GameEventManager::SendEvent(kTab, {});
    EXPECT_EQ(Who(), (Names{"b", "a.other", "a"})) << "only the first equal handle goes";

    g_calls.clear();
    GameEventManager::RemoveEventHandle(kTab, a->Handle());
    GameEventManager::RemoveEventHandle(kTab, a->Handle());      // none left: nothing happens
    GameEventManager::RemoveEventHandle(kGoalTab, b->Handle());  // a type without a list
    GameEventManager::SendEvent(kTab, {});
    EXPECT_EQ(Who(), (Names{"b", "a.other"}))
        << "another method of the same object is another handle";
}

TEST_F(GameEventManagerTest, HandleEqualityIsSameMethodOnSameObject) {
    Plain p1, p2;
    int token1 = 0, token2 = 0;
    EXPECT_EQ(a->Handle(), GameEventHandle::Of(a, &Listener::OnEvent));
    EXPECT_NE(a->Handle(), b->Handle());
    EXPECT_NE(a->Handle(), GameEventHandle::Of(a, &Listener::OnOther));
    EXPECT_EQ(GameEventHandle::Of(&p1, &Plain::OnEvent), GameEventHandle::Of(&p1, &Plain::OnEvent));
    EXPECT_NE(GameEventHandle::Of(&p1, &Plain::OnEvent), GameEventHandle::Of(&p2, &Plain::OnEvent));
    EXPECT_EQ(GameEventHandle::Of(&FreeHandler), GameEventHandle::Of(&FreeHandler));
    EXPECT_NE(GameEventHandle::Of(&FreeHandler), a->Handle());
    auto fn = [](GameEvent&) {};
    // The token decides equality for lambdas: the same fn with another token is a different
    // handle. Later tests use this to remove a lambda by passing its token with an empty one.
    EXPECT_EQ(GameEventHandle::Of(&token1, fn), GameEventHandle::Of(&token1, fn));
    EXPECT_NE(GameEventHandle::Of(&token1, fn), GameEventHandle::Of(&token2, fn));

    // A new object at a destroyed one's address is not the same object.
    GameEventHandle stale = a->Handle();
    // Frees the component, so a must not be used after this point; the stale handle was taken
    // beforehand for that reason.
    sw::DestroyImmediate(a->gameObject());
    EXPECT_FALSE(stale.IsAlive());
    // The allocator may hand out the freed address again, so a handle comparing just address and
    // method could wrongly match the new listener.
    auto* again = sw::GameObject::Create("A2")->AddComponent<Listener>("a2");
    EXPECT_NE(stale, again->Handle());
}

TEST_F(GameEventManagerTest, ClearedListIgnoresSendsAndAcceptsNewHandlers) {
    Plain plain;
    GameEventManager::AppendEventHandle(kTab, a->Handle());
    GameEventManager::AppendEventHandle(kTab, GameEventHandle::Of(&plain, &Plain::OnEvent));
    // Without a handle argument the call drops the whole list for the type, whoever registered the
    // entries.
    GameEventManager::RemoveEventHandle(kTab);
    GameEventManager::RemoveEventHandle(kGoalTab);  // never had a list
    EXPECT_EQ(GameEventManager::HandleCount(kTab), 0u);
    GameEventManager::SendEvent(kTab, {});
    GameEventManager::SendEvent(kGoalTab, {});
    EXPECT_TRUE(g_calls.empty());

    GameEventManager::AppendEventHandle(kTab, GameEventHandle::Of(&FreeHandler));
    GameEventManager::SendEvent(kTab, {});
    EXPECT_EQ(Who(), (Names{"free"}));
}

TEST_F(GameEventManagerTest, EventIdsIncreaseByOneOverSendsAndQueuedEvents) {
    GameEventManager::AppendEventHandle(kTab, a->Handle());
    GameEventManager::SendEvent(kTab, {});
    // The starting id is read from a first send instead of being assumed. If it is 5, the goal
    // event takes 6, the queued one 7, the next send 8 and the event built by hand 9.
    const int32_t first = g_calls.at(0).id;
    GameEventManager::SendEvent(GameEventType::NotificationGoal, {});  // no handler: still counts
    EXPECT_EQ(GameEventManager::RequestEvent(kGoalTab, {}), first + 2);
    GameEventManager::SendEvent(kTab, {});
    EXPECT_EQ(g_calls.at(1).id, first + 3);
    // Constructing a GameEvent uses up an id by itself, even if the event is never sent.
    const GameEvent built(kTab, 0.0f, {});
    EXPECT_EQ(built.EventId, first + 4);
}

TEST_F(GameEventManagerTest, ByNameLookupIsExactAndCaseSensitive) {
    sw::LogCapture cap;
    GameEventManager::AppendEventHandle(kTab, a->Handle());
    // Registered under None so that a failed lookup falling back to that type would show up as a
    // call to b.
    GameEventManager::AppendEventHandle(GameEventType::None, b->Handle());
    GameEventManager::SendEvent("NotificationClickSkinTab", 7);
    ASSERT_EQ(Who(), (Names{"a"}));
    // Pins the number behind the enumerator, so reordering the enum or inserting a value ahead of
    // it fails here.
    EXPECT_EQ(static_cast<int>(g_calls[0].type), 14);
    EXPECT_EQ(cap.Count(sw::LogLevel::Error), 0u);

    g_calls.clear();
    // Wrong case, a trailing space and an empty name: each must log an error and deliver nothing.
    for (const char* bad : {"notificationclickskintab", "NotificationClickSkinTab ", ""}) {
        GameEventManager::SendEvent(bad, {});
        EXPECT_TRUE(
            cap.Contains(sw::LogLevel::Error, std::string("EventType [") + bad + "] not found"))
            << bad;
    }
    EXPECT_TRUE(g_calls.empty());

    // None is a real enumerator name, so it is found and delivered like the others.
    GameEventManager::SendEvent(std::string("None"), {});
    EXPECT_EQ(Who(), (Names{"b"}));
}

TEST_F(GameEventManagerTest, QueueDeliversOnDrainSkippingCancelledAndIncludingNewOnes) {
    std::vector<int> payloads;
    // Limits the requeue to one. The drain also delivers events added while it runs, so queueing
    // on each delivery would keep it from ending.
    bool requeued = false;
    GameEventManager::AppendEventHandle(kTab, GameEventHandle::Of(&payloads, [&](GameEvent& e) {
                                            payloads.push_back(std::any_cast<int>(e.Param));
                                            if (!requeued) {
                                                requeued = true;
                                                GameEventManager::RequestEvent(kTab, 99);
                                            }
                                        }));
    GameEventManager::RequestEvent(kTab, 1);
    const int32_t second = GameEventManager::RequestEvent(kTab, 2);
    GameEventManager::RequestEvent(kTab, 3);
    // Cancelling marks the event and leaves it in place, hence the count of 3 below; the drain is
    // what skips it.
    GameEventManager::CancelEvent(second);
    GameEventManager::CancelEvent(second + 1000);  // not queued: nothing happens
    EXPECT_TRUE(payloads.empty()) << "queued events wait for the drain";
    EXPECT_EQ(GameEventManager::QueuedEventCount(), 3u) << "a cancelled event stays queued";

    GameEventManager::DrainEventQueue();
    // Delivering 1 queues 99 behind 3, the cancelled 2 is skipped, then 3 and 99 follow in the
    // same drain.
    EXPECT_EQ(payloads, (std::vector<int>{1, 3, 99}));
    EXPECT_EQ(GameEventManager::QueuedEventCount(), 0u);
}

TEST_F(GameEventManagerTest, HandlesOfDestroyedObjectsAreSkippedAndDropped) {
    GameEventManager::AppendEventHandle(kTab, a->Handle());
    GameEventManager::AppendEventHandle(kTab, b->Handle());
    // a is destroyed while its handle is still registered, and nothing here removes it from the
    // list.
    sw::DestroyImmediate(a->gameObject());
    GameEventManager::SendEvent(kTab, {});
    EXPECT_EQ(Who(), (Names{"b"}));
    // Down from two registrations: by the time the send has returned, the dead handle has been
    // dropped as well as skipped.
    EXPECT_EQ(GameEventManager::HandleCount(kTab), 1u);
}

TEST_F(GameEventManagerTest, HandlersMayChangeTheListWhileItIsDelivered) {
    // Only its address matters, as the token that lets the lambda be removed further down.
    Plain late;
    // a removes b (not yet called) and appends another; the new one waits for the next send.
    GameEventManager::AppendEventHandle(kTab, GameEventHandle::Of(&late, [&](GameEvent&) {
                                            g_calls.push_back({"first", nullptr, kTab, 0});
                                            // A removal counts at once, even within the running
                                            // delivery: b is next in line and is no longer called.
                                            // The append just below has to wait, so free is
                                            // missing from the first result.
                                            GameEventManager::RemoveEventHandle(kTab, b->Handle());
                                            GameEventManager::AppendEventHandle(
                                                kTab, GameEventHandle::Of(&FreeHandler));
                                        }));
    GameEventManager::AppendEventHandle(kTab, b->Handle());
    GameEventManager::AppendEventHandle(kTab, a->Handle());
    GameEventManager::SendEvent(kTab, {});
    EXPECT_EQ(Who(), (Names{"first", "a"}));

    g_calls.clear();
    // The empty lambda is never run. It equals the registered one because both carry the address
    // of late, and removing it leaves a and free on kTab.
    GameEventManager::RemoveEventHandle(kTab, GameEventHandle::Of(&late, [](GameEvent&) {}));
    GameEventManager::AppendEventHandle(kGoalTab, GameEventHandle::Of(&late, [](GameEvent&) {
                                            // Clears the list while its first entry is running, so
                                            // a, registered after it, must not be called;
                                            // otherwise a second a would follow free in the names.
                                            GameEventManager::RemoveEventHandle(kGoalTab);
                                        }));
    GameEventManager::AppendEventHandle(kGoalTab, a->Handle());
    GameEventManager::SendEvent(kTab, {});
    GameEventManager::SendEvent(kGoalTab, {});
    EXPECT_EQ(Who(), (Names{"a", "free"})) << "kGoalTab cleared by its first handler";
    EXPECT_EQ(GameEventManager::HandleCount(kGoalTab), 0u);
}

TEST_F(GameEventManagerTest, AThrowingHandlerStopsDeliveryAndReachesTheSender) {
    Plain thrower;
    GameEventManager::AppendEventHandle(kTab, GameEventHandle::Of(&thrower, [](GameEvent&) {
                                            throw std::runtime_error("handler failed");
                                        }));
    GameEventManager::AppendEventHandle(kTab, a->Handle());
    // The exception passes through SendEvent to the caller, and a, which comes after the thrower,
    // is never reached.
    EXPECT_THROW(GameEventManager::SendEvent(kTab, {}), std::runtime_error);
    EXPECT_TRUE(g_calls.empty());
    // The list is usable afterwards.
    GameEventManager::RemoveEventHandle(kTab, GameEventHandle::Of(&thrower, [](GameEvent&) {}));
    // With the thrower removed, a normal send reaches a, so the aborted delivery did not leave the
    // list stuck.
    GameEventManager::SendEvent(kTab, {});
    EXPECT_EQ(Who(), (Names{"a"}));
}

}  // namespace
