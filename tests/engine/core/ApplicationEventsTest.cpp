/*
 * Checks the focus and quit events that belong to the current engine. Each test creates an engine,
 * fetches its events through Current() and counts what the listeners hear.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ApplicationEvents.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace {

TEST(ApplicationEventsTest, FocusChangesAreRaisedOnChangeOnly) {
    sw::Engine engine;
    sw::ApplicationEvents& app = sw::ApplicationEvents::Current();
    std::vector<bool> heard;
    app.onFocusChanged.Add([&](bool focus) { heard.push_back(focus); });
    // Focus starts out as true, so the leading true is no change; of the six calls the second,
    // fourth and sixth are heard.
    for (bool focus : {true, false, false, true, true, false}) app.RaiseFocusChanged(focus);
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(app.hasFocus());
}

TEST(ApplicationEventsTest, QuitIsAnnouncedOnceAndQuitRaisesIt) {
    sw::Engine engine;
    sw::ApplicationEvents& app = sw::ApplicationEvents::Current();
    int quits = 0;
    app.onQuitting.Add([&] { ++quits; });
    sw::Application::Quit();
    EXPECT_TRUE(sw::Application::isQuitRequested());
    EXPECT_EQ(quits, 1);
    // Quitting is already announced, so neither a direct raise nor another Quit reaches the
    // listener.
    app.RaiseQuitting();
    sw::Application::Quit();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(app.quitting());
}

TEST(ApplicationEventsTest, EachEngineHasItsOwn) {
    int heard = 0;
    {
        sw::Engine engine;
        sw::ApplicationEvents::Current().onFocusChanged.Add([&](bool) { ++heard; });
    }
    // The first engine is gone with its listeners, so the count it captured must stay at 0.
    sw::Engine engine;
    sw::ApplicationEvents::Current().RaiseFocusChanged(false);
    EXPECT_EQ(heard, 0);
}

}  // namespace
