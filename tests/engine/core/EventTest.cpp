/*
 * Checks the order in which an event calls its listeners, removal by token, and changes made to
 * the list by a listener that is being called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace {

TEST(Event, InvokesInOrderAndRemovesByToken) {
    sw::Event<int> ev;
    std::vector<std::string> calls;
    ev.Invoke(1);  // nobody listening: nothing happens
    const auto a = ev.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    ev.Add(nullptr);  // an empty callback is skipped
    ev.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    ev.Invoke(2);
    EXPECT_TRUE(ev.Remove(a));
    // A token works once; the second removal finds nothing and says so.
    EXPECT_FALSE(ev.Remove(a));
    ev.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2", "b3"}));
    ev.Clear();
    EXPECT_TRUE(ev.empty());
}

TEST(Event, ListenersMayChangeTheListWhileItRuns) {
    sw::Event<> ev;
    std::vector<std::string> calls;
    sw::EventToken self = 0, later = 0;
    // The callback goes on using its captures after removing itself, so its closure must stay
    // intact until the call returns, even as 64 additions grow the list.
    self = ev.Add([&] {
        calls.push_back("self");
        ev.Remove(self);
        ev.Remove(later);
        for (int i = 0; i < 64; ++i) ev.Add([&] { calls.push_back("added"); });
    });
    later = ev.Add([&] { calls.push_back("later"); });
    ev.Invoke();
    // The removed listener is skipped although its turn hadn't come, and the additions wait for
    // the next Invoke.
    EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
    calls.clear();
    ev.Invoke();
    EXPECT_EQ(calls.size(), 64u);
    EXPECT_EQ(ev.count(), 64u);
}

}  // namespace
