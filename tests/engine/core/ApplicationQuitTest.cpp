/*
 * Checks that quitting is reported a single time, whether through Application::Quit or
 * ApplicationQuit::Report, and that listeners and the quitting state end with their engine. The
 * functions are static but act on the engine alive at the time.
 */
#include <gtest/gtest.h>

#include "engine/core/ApplicationQuit.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace {

TEST(ApplicationQuitTest, QuitIsReportedOnceAndApplicationQuitReportsIt) {
    sw::Engine engine;
    int quits = 0;
    const sw::EventToken token = sw::ApplicationQuit::AddListener([&] { ++quits; });
    EXPECT_FALSE(sw::ApplicationQuit::IsQuitting());
    sw::Application::Quit();
    EXPECT_TRUE(sw::Application::isQuitRequested());
    EXPECT_TRUE(sw::ApplicationQuit::IsQuitting());
    EXPECT_EQ(quits, 1);
    // Already reported by the Quit above, so the count stays at 1.
    sw::ApplicationQuit::Report();
    sw::Application::Quit();
    EXPECT_EQ(quits, 1);
    sw::ApplicationQuit::RemoveListener(token);
}

TEST(ApplicationQuitTest, EachEngineHasItsOwn) {
    int heard = 0;
    sw::EventToken token = 0;
    {
        sw::Engine engine;
        token = sw::ApplicationQuit::AddListener([&] { ++heard; });
    }
    sw::ApplicationQuit::RemoveListener(token);  // no engine: nothing to do
    sw::Engine engine;
    // The new engine starts unquit, and its report must not reach the listener added under the old
    // one.
    EXPECT_FALSE(sw::ApplicationQuit::IsQuitting());
    sw::ApplicationQuit::Report();
    EXPECT_EQ(heard, 0);
}

}  // namespace
