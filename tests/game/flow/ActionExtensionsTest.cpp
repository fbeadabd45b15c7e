/*
 * Checks the null-tolerant call helpers for std::function with zero to three arguments, first with
 * filled callbacks and then with empty ones. Callbacks without a result append to a log string;
 * those with a result take a fallback as the last argument of Call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/flow/ActionExtensions.h"

namespace {

TEST(ActionExtensions, EmptyCallbacksAreSkippedAndYieldTheFallback) {
    std::string log;
    std::function<void()> a0 = [&] { log += "0"; };
    std::function<void(int)> a1 = [&](int x) { log += std::to_string(x); };
    std::function<void(int, const std::string&)> a2 = [&](int x, const std::string& s) {
        log += std::to_string(x) + s;
    };
    std::function<void(int, int, int)> a3 = [&](int x, int y, int z) {
        log += std::to_string(x + y + z);
    };
    // Each call appends its own part: "0", then "1", then "2b", then 1 + 2 + 3 = "6", giving
    // "012b6".
    ActionExtensions::Call(a0);
    ActionExtensions::Call(a1, 1);
    ActionExtensions::Call(a2, 2, "b");
    ActionExtensions::Call(a3, 1, 2, 3);
    EXPECT_EQ(log, "012b6");
    EXPECT_TRUE(ActionExtensions::HasAction(a2));

    std::function<void()> e0;
    std::function<void(int)> e1;
    std::function<void(int, const std::string&)> e2;
    std::function<void(int, int, int)> e3;
    // Invoking an empty std::function directly throws std::bad_function_call, so these lines pass
    // only if Call tests for emptiness first.
    ActionExtensions::Call(e0);
    ActionExtensions::Call(e1, 1);
    ActionExtensions::Call(e2, 2, "b");
    ActionExtensions::Call(e3, 1, 2, 3);
    EXPECT_FALSE(ActionExtensions::HasAction(e3));

    std::function<bool()> f0 = [] { return true; };
    std::function<int(int)> f1 = [](int x) { return x * 2; };
    std::function<int(int, int)> f2 = [](int x, int y) { return x - y; };
    std::function<std::string(int, int, int)> f3 = [](int, int, int) { return std::string("s"); };
    EXPECT_TRUE(ActionExtensions::Call(f0, false));
    // The fallback -1 must be ignored here: 4 * 2 gives 8, and below 5 - 3 gives 2.
    EXPECT_EQ(ActionExtensions::Call(f1, 4, -1), 8);
    EXPECT_EQ(ActionExtensions::Call(f2, 5, 3, -1), 2);
    EXPECT_EQ(ActionExtensions::Call(f3, 1, 2, 3, "none"), "s");

    std::function<bool()> g0;
    std::function<int(int)> g1;
    std::function<int(int, int)> g2;
    std::function<std::string(int, int, int)> g3;
    // Same arguments as above, but now the fallback itself comes back.
    EXPECT_FALSE(ActionExtensions::Call(g0, false));
    EXPECT_EQ(ActionExtensions::Call(g1, 4, -1), -1);
    EXPECT_EQ(ActionExtensions::Call(g2, 5, 3, -1), -1);
    EXPECT_EQ(ActionExtensions::Call(g3, 1, 2, 3, "none"), "none");
}

}  // namespace
