/*
 * Runs real windows through their whole life: an app is created from its options, attached to a
 * fresh engine, run until Run returns, then checked by its counters, its screenshot or the deltas
 * a hook recorded. Each app lives in an inner scope, with the engine declared after it so that the
 * engine is destroyed first. Once that scope ends, the tests make the shared fixture window
 * current again and reset the platform, since both are process-wide state the app has changed.
 * Size parsing is checked apart, with no window.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <vector>

#include "RenderFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/WindowedApp.h"

namespace {

TEST(WindowTest, ParsesSizes) {
    struct Case {
        const char* text;
        bool ok;
        glm::ivec2 size;
    };
    // Either case of the separator is accepted, and both 1 and 16384 are valid sides; zero, a
    // sign, a missing side, a third side or 99999 fails the whole text.
    const Case cases[] = {
        {"540x960", true, {540, 960}}, {"1920X1080", true, {1920, 1080}},
        {"1x1", true, {1, 1}},         {"16384x16384", true, {16384, 16384}},
        {"0x960", false, {}},          {"540x", false, {}},
        {"x960", false, {}},           {"540*960", false, {}},
        {"-540x960", false, {}},       {"540x960x2", false, {}},
        {"99999x960", false, {}},      {"", false, {}},
    };
    for (const Case& c : cases) {
        glm::ivec2 size{-1};
        EXPECT_EQ(sw::Window::ParseSize(c.text, size), c.ok) << c.text;
        // The size is compared only after a success, so the test leaves open what a rejected text
        // does to the output.
        if (c.ok) {
            EXPECT_EQ(size, c.size) << c.text;
        }
    }
}

// The whole frame loop in its own window: it steps the engine, draws, saves the last
// frame and stops when its frame budget is spent.
TEST(WindowedAppTest, RunsFramesAndSavesTheLastOne) {
    TempFile shot("app.png");
    sw::WindowedAppOptions options;
    options.window.width = 120;
    options.window.height = 200;
    options.window.vsync = false;
    options.frames = 3;
    options.screenshot = shot.str();
    std::string error;
    {
        auto app = sw::WindowedApp::Create(options, error);
        // An assertion that fails here returns from the test at once, before the null app is used.
        ASSERT_TRUE(app) << error;
        sw::Engine engine;
        app->Attach(engine);
        // The cast gives null for any other backend type, so this proves Attach switched the
        // engine's audio to SDL.
        EXPECT_NE(dynamic_cast<sw::SdlAudioBackend*>(&engine.Service<sw::AudioSystem>().backend()),
                  nullptr);
        EXPECT_EQ(app->Run(engine), 0);
        EXPECT_EQ(app->framesRun(), 3);
        EXPECT_EQ(engine.frame(), 3);
    }
    RenderEnvironment::window().MakeCurrent();
    sw::Platform::ResetToDefaults();  // the app gave the process-wide device its size

    int w = 0, h = 0, n = 0;
    // The 4 asks for four channels per pixel whatever the file holds; w and h still report the
    // image's own size.
    unsigned char* png = stbi_load(shot.str().c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 200);
    stbi_image_free(png);
}

// Unpaced, every frame steps the game by exactly 1/60 s however fast the machine draws.
TEST(WindowedAppTest, UnpacedFramesStepTheGameByAFixedSixtieth) {
    sw::WindowedAppOptions options;
    options.window.width = 64;
    options.window.height = 64;
    options.frames = 5;
    options.unpaced = true;
    std::string error;
    // Declared outside the scope because the hook writes to it by reference and it is read after
    // the engine is gone.
    std::vector<float> deltas;
    {
        auto app = sw::WindowedApp::Create(options, error);
        ASSERT_TRUE(app) << error;
        sw::Engine engine;
        app->Attach(engine);
        engine.AddHook(sw::FramePhase::EndOfFrame,
                       [&] { deltas.push_back(sw::Time::unscaledDeltaTime()); });
        EXPECT_EQ(app->Run(engine), 0);
        EXPECT_FALSE(app->window().vsync());
    }
    RenderEnvironment::window().MakeCurrent();
    sw::Platform::ResetToDefaults();
    // The count is checked first, as the loop below would pass on an empty list.
    ASSERT_EQ(deltas.size(), 5u);
    for (float d : deltas) EXPECT_FLOAT_EQ(d, 1.0f / 60.0f);
}

TEST(WindowedAppTest, StopsWhenTheGameQuits) {
    sw::WindowedAppOptions options;
    options.window.width = 64;
    options.window.height = 64;
    options.window.vsync = false;
    std::string error;
    {
        auto app = sw::WindowedApp::Create(options, error);
        ASSERT_TRUE(app) << error;
        sw::Engine engine;
        app->Attach(engine);
        // The quit comes at the end of frame 2, and that frame still counts, so framesRun is 2.
        engine.AddHook(sw::FramePhase::EndOfFrame, [&] {
            if (engine.frame() == 2) sw::Application::Quit();
        });
        EXPECT_EQ(app->Run(engine), 0);
        EXPECT_EQ(app->framesRun(), 2);
    }
    RenderEnvironment::window().MakeCurrent();
    sw::Platform::ResetToDefaults();  // the app gave the process-wide device its size
}

}  // namespace
