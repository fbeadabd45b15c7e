#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "RenderFixture.h"
#include "app/headless/HeadlessGame.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/sdl/GpuObjects.h"
#include "engine/sdl/WindowedApp.h"
#include "game/stage/StageOrderSetting.h"

namespace {

// What the GPU holds follows the scene: the autopilot plays a course, another with other
// food, obstacles and gate icons, then the first again, and the live GL objects back on the
// first course stay within a few meshes' worth of what they were there, and their storage
// within a few sprites' or a step of the glyph atlas: uploads kept for everything ever drawn,
// or a buffer or texture that grows without bound, would show.
TEST(GpuObjectsTest, LiveObjectsStayFlatFromLevelToLevel) {
    constexpr int kLevels = 3;
    StageOrderSetting::PlayOrder({"Stage05", "Stage02", "Stage05"});
    // A few meshes (two buffers and a vertex array each) or sprites more than the level before.
    constexpr int64_t kBound = 24;
    constexpr int64_t kBoundBytes = int64_t{1} << 20;
    constexpr int kSeed = 7;
    const int64_t before = sw::GpuObjects::Live().objects();
    const auto bytes = [] {
        const sw::GpuObjects::Counts& c = sw::GpuObjects::Live();
        return c.bufferBytes + c.textureBytes;
    };
    std::vector<int64_t> live;
    std::vector<int64_t> stored;
    {
        TempFile prefs("gpu-objects-prefs.db");
        sw::Prefs::Open(prefs.str());
        // The player's seed picks the autopilot's imprecision, and with it the food stacked and
        // the screens shown at each goal: left to the clock, one course's count at its goal
        // differs by as much as a leak from run to run. Seeded, every run plays the same game.
        HeadlessGame::ApplySeed(kSeed);
        sw::WindowedAppOptions options;
        options.window.width = 108;  // small: the pixels do not matter, the objects do
        options.window.height = 192;
        options.window.vsync = false;
        options.unpaced = true;
        std::string error;
        auto app = sw::WindowedApp::Create(options, error);
        ASSERT_TRUE(app) << error;
        HeadlessGame* running = nullptr;
        HeadlessGame::Options play;
        play.levels = kLevels;
        play.afterStep = [&] {
            if (static_cast<int>(live.size()) < running->Goals()) {
                live.push_back(sw::GpuObjects::Live().objects());
                stored.push_back(bytes());
            }
            return app->AfterStep(running->engine());
        };
        std::ostringstream lines;
        {
            HeadlessGame game(play, lines);
            running = &game;
            app->Attach(game.engine());
            EXPECT_EQ(game.Play(), HeadlessGame::Result::Finished) << lines.str();
            // The last goal ends the game before another frame: as drawn at its end.
            if (static_cast<int>(live.size()) < game.Goals()) {
                live.push_back(sw::GpuObjects::Live().objects());
                stored.push_back(bytes());
            }
            app->Finish();
        }
        sw::Prefs::Close();
    }
    StageOrderSetting::PlayOnly(std::nullopt);
    RenderEnvironment::window().MakeCurrent();
    sw::Platform::ResetToDefaults();

    ASSERT_EQ(live.size(), static_cast<size_t>(kLevels));
    ASSERT_EQ(stored.size(), static_cast<size_t>(kLevels));
    std::ostringstream series;
    for (size_t i = 0; i < live.size(); ++i) series << live[i] << " (" << stored[i] << " B) ";
    EXPECT_LE(live[2] - live[0], kBound) << "live GPU objects per level: " << series.str();
    EXPECT_LE(stored[2] - stored[0], kBoundBytes) << "live GPU objects per level: " << series.str();
    // The app freed everything it made.
    EXPECT_EQ(sw::GpuObjects::Live().objects(), before);
}

}  // namespace
