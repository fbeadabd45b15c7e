/*
 * Tests the event and value types that game code subscribes to, and above all when a subscription
 * ends. Subscribe returns a Disposable that owns the subscription: it ends when the handle is
 * disposed or dropped, unless AddTo passes the handle to a component or a group. Many cases change
 * the subscriptions, the value or the subject itself from inside a handler, since delivery has to
 * cope with all of these.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"

namespace {

// An empty component that serves only as an owner for AddTo.
struct Listener : sw::Component {};

// Appends in place: `"a" + std::to_string(v)` trips a false -Wrestrict in g++ 12 at -O2.
void Note(std::vector<std::string>& heard, const char* who, int value) {
    std::string line = who;
    line += std::to_string(value);
    heard.push_back(std::move(line));
}

TEST(Subject, DeliversInOrderUntilDisposedOrDropped) {
    sw::Subject<int> subject;
    std::vector<std::string> heard;
    sw::Disposable a = subject.Subscribe([&](int v) { Note(heard, "a", v); });
    std::optional<sw::Disposable> b = subject.Subscribe([&](int v) { Note(heard, "b", v); });
    subject.OnNext(1);
    a.Dispose();
    // A second Dispose does nothing and must not disturb b, which still hears 2.
    a.Dispose();
    subject.OnNext(2);
    b.reset();  // dropping the handle ends the subscription
    subject.OnNext(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(subject.observerCount(), 0u);
}

TEST(Subject, SubscribingAndDisposingDuringDeliveryIsSafe) {
    sw::Subject<int> subject;
    std::vector<std::string> heard;
    // Declared first because the handlers capture these handles by reference and use them before
    // the outer code has finished assigning.
    sw::Disposable later, added, self;
    sw::Disposable first = subject.Subscribe([&](int v) {
        Note(heard, "first", v);
        if (v == 1) {
            later.Dispose();  // not yet called in this delivery: must not be
            added = subject.Subscribe([&](int w) { Note(heard, "added", w); });
        }
    });
    self = subject.Subscribe([&](int v) {
        Note(heard, "self", v);
        self.Dispose();  // ends itself while running
    });
    later = subject.Subscribe([&](int v) { Note(heard, "later", v); });
    subject.OnNext(1);
    subject.OnNext(2);
    // In the first delivery, first removes later and adds added, so neither hears 1, and self
    // hears 1 and leaves. The second delivery reaches only first and added.
    EXPECT_EQ(heard, (std::vector<std::string>{"first1", "self1", "first2", "added2"}));
}

TEST(Subject, UnitEventsTakeHandlersWithoutArguments) {
    sw::Subject<sw::Unit> clicked;
    int count = 0;
    sw::Disposable d = clicked.Subscribe([&] { ++count; });
    sw::Disposable e = clicked.Subscribe([&](const sw::Unit&) { ++count; });
    clicked.OnNext();
    EXPECT_EQ(count, 2);
}

TEST(Subject, OwnerDestroyedMidDeliveryOrBeforeItsSubscriptions) {
    auto subject = std::make_unique<sw::Subject<int>>();
    int calls = 0;
    sw::Disposable killer = subject->Subscribe([&](int) {
        ++calls;
        // Destroys the subject while it is delivering. The handler after this one is still called,
        // giving two calls, so delivery must not depend on the subject staying alive.
        subject.reset();
    });
    sw::Disposable after = subject->Subscribe([&](int) { ++calls; });
    subject->OnNext(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(subject, nullptr);
    after.Dispose();  // the subject is gone: nothing to do
}

TEST(ReactiveProperty, SubscribeHearsTheCurrentValueAndOnlyRealChanges) {
    sw::ReactiveProperty<int> score(5);
    std::vector<int> all, skipped;
    sw::Disposable a = score.Subscribe([&](int v) { all.push_back(v); });
    sw::Disposable b = score.SubscribeSkipCurrent([&](int v) { skipped.push_back(v); });
    score.SetValue(5);
    score.SetValue(7);
    score.SetValue(7);
    score.SetValueAndForceNotify(7);
    // The 5 comes from subscribing; setting 5 again is silent. Then 7 is heard once as a change,
    // the repeat is silent, and the forced notice makes the second 7.
    EXPECT_EQ(all, (std::vector<int>{5, 7, 7}));
    EXPECT_EQ(skipped, (std::vector<int>{7, 7}));
    EXPECT_EQ(score.Value(), 7);
}

TEST(ReactiveProperty, EverySubscriberEndsOnTheLatestValueWhenAHandlerSetsIt) {
    sw::ReactiveProperty<int> level(0);
    std::vector<int> first, second;
    sw::Disposable clamp = level.SubscribeSkipCurrent([&](int v) {
        first.push_back(v);
        // Setting the value inside a handler starts a nested delivery of 3 before the outer
        // delivery of 9 has reached view.
        if (v > 3) level.SetValue(3);
    });
    sw::Disposable view = level.SubscribeSkipCurrent([&](int v) { second.push_back(v); });
    level.SetValue(9);
    EXPECT_EQ(level.Value(), 3);
    EXPECT_EQ(first, (std::vector<int>{9, 3}));
    // view hears 3 from the nested delivery, and the outer one then skips it because 9 is out of
    // date.
    EXPECT_EQ(second, (std::vector<int>{3}));  // never left on the stale 9
    // The same when the first call of a new subscriber changes the value.
    std::vector<int> third;
    sw::Disposable reset = level.Subscribe([&](int v) {
        third.push_back(v);
        if (v != 0) level.SetValue(0);
    });
    // The new subscriber first hears the current 3, sets 0 from inside that call and hears 0 as
    // well; clamp and view get the 0 too.
    EXPECT_EQ(third, (std::vector<int>{3, 0}));
    EXPECT_EQ(second.back(), 0);
}

TEST(Disposable, AddToEndsTheSubscriptionWithItsComponent) {
    sw::Engine engine;
    sw::Subject<int> subject;
    sw::ReactiveProperty<float> health(1.0f);
    sw::GameObject* go = sw::GameObject::Create("Owner");
    Listener* listener = go->AddComponent<Listener>();
    Listener* removed = go->AddComponent<Listener>();
    int calls = 0, removedCalls = 0, healthCalls = 0;
    // Without AddTo the returned handle would be dropped at the end of this statement, and the
    // subscription with it.
    subject.Subscribe([&](int) { ++calls; }).AddTo(listener);
    health.Subscribe([&](float) { ++healthCalls; }).AddTo(listener);
    subject.Subscribe([&](int) { ++removedCalls; }).AddTo(removed);
    subject.OnNext(1);
    sw::DestroyImmediate(removed);
    subject.OnNext(2);
    sw::Destroy(go);
    subject.OnNext(3);  // destruction happens at the end of the frame
    engine.Step(1.0f / 60.0f);
    subject.OnNext(4);
    health.SetValue(0.5f);
    EXPECT_EQ(calls, 3);
    // removed was destroyed right after the first event, so its handler heard only that one, while
    // listener on the same object went on to hear three.
    EXPECT_EQ(removedCalls, 1);
    // The single call is the current value at subscription; 0.5 was set after the owner had gone.
    EXPECT_EQ(healthCalls, 1);
    EXPECT_EQ(subject.observerCount(), 0u);
}

TEST(Disposable, AddToSurvivesTheSubjectAndRejectsANullOwner) {
    sw::Engine engine;
    auto subject = std::make_unique<sw::Subject<int>>();
    sw::GameObject* go = sw::GameObject::Create("Owner");
    int calls = 0;
    subject->Subscribe([&](int) { ++calls; }).AddTo(go->AddComponent<Listener>());
    subject.reset();
    sw::DestroyImmediate(go);  // disposing after the subject is gone is harmless

    sw::LogCapture log;
    sw::Subject<int> other;
    other.Subscribe([&](int) { ++calls; }).AddTo(static_cast<sw::Component*>(nullptr));
    other.OnNext(1);
    // With no owner to tie it to, the subscription ends inside AddTo, so the event just sent is
    // not heard.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(
        log.Contains(sw::LogLevel::Error, "Disposable::AddTo: owner is null; disposing now"));
}

TEST(CompositeDisposable, EndsEverythingAndLaterAdditionsOnceDisposed) {
    sw::Subject<int> subject;
    int calls = 0;
    sw::CompositeDisposable group;
    group.Add(subject.Subscribe([&](int) { ++calls; }));
    subject.Subscribe([&](int) { ++calls; }).AddTo(group);
    EXPECT_EQ(group.size(), 2u);
    subject.OnNext(1);
    // Clear ends the current subscriptions but leaves the group usable, so the one added next
    // still hears 3.
    group.Clear();
    subject.OnNext(2);
    group.Add(subject.Subscribe([&](int) { ++calls; }));
    subject.OnNext(3);
    group.Dispose();
    // After Dispose the group ends whatever is added to it at once.
    group.Add(subject.Subscribe([&](int) { ++calls; }));
    subject.OnNext(4);
    // Two calls for the first event, none for the second, one for the third and none for the
    // fourth.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(subject.observerCount(), 0u);
}

}  // namespace
