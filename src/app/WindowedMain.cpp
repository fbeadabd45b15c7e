/*
 * Starts the game in a window, or lets the autopilot play without one when there is no display.
 * main parses the options into one Launch, settles size, language and display driver, opens the
 * preferences and picks one of three ways to run. Each of these builds its own engine or
 * HeadlessGame and destroys it before returning, so the preferences are closed only after the game
 * has ended. The window, where there is one, is created before the engine it is attached to and
 * outlives it.
 */
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "app/PublisherCommandLine.h"
#include "app/headless/CommandLine.h"
#include "app/headless/HeadlessGame.h"
#include "data/LanguageOverride.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Prefs.h"
#include "engine/sdl/FrameStats.h"
#include "engine/sdl/GpuObjects.h"
#include "engine/sdl/WindowedApp.h"

namespace {

// What the command line asked for, filled in by main and only read by the functions that run the
// game.
struct Launch {
    sw::WindowedAppOptions app;
    bool autoplay = false;
    int levels = 1;
    bool stats = false;
    std::optional<int> seed;
};

// One variable with a value is enough. A variable that is set but empty counts as unset, and no
// connection to a display is tried.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// Being stopped is a normal end here, for instance when the window is closed, so it becomes 0;
// other results keep their number as exit status.
int StatusOf(HeadlessGame::Result result) {
    return result == HeadlessGame::Result::Stopped ? 0 : static_cast<int>(result);
}

void PrintStats(const sw::WindowedApp& app, const Launch& launch) {
    std::cerr << "stats: " << launch.app.window.width << "x" << launch.app.window.height << "\n"
              << app.stats().Summary() << sw::GpuObjects::Summary() << "\n";
}

// Memory as each cleared level ends, so growth over a session shows level by level.
void PrintLevelStats(int level) {
    char text[192];
    std::snprintf(text, sizeof text,
                  "stats: level %d: resident %.1f MiB, peak %.1f MiB, file pages %.1f MiB; "
                  "heap %.1f MiB in use, %.1f MiB free; ",
                  level, sw::FrameStats::ResidentMemoryMiB(), sw::FrameStats::PeakMemoryMiB(),
                  sw::FrameStats::ResidentFileMemoryMiB(), sw::FrameStats::HeapInUseMiB(),
                  sw::FrameStats::HeapFreeMiB());
    std::cerr << text << sw::GpuObjects::Summary() << "\n";
}

// The player plays: the first scene of the build list, frames until the window closes.
int PlayInWindow(const Launch& launch) {
    std::string error;
    std::unique_ptr<sw::WindowedApp> app = sw::WindowedApp::Create(launch.app, error);
    if (!app) {
        sw::Log::Error(error);
        return CommandLine::kCannotStart;
    }
    // Seeded before the engine and the first scene exist, so that whatever they draw while loading
    // already depends on the seed.
    sw::Random::InitState(launch.seed.value_or(0));
    int status = 1;
    {
        sw::Engine engine;
        app->Attach(engine);
        if (!engine.scenes().LoadFirstScene())
            return static_cast<int>(HeadlessGame::Result::ContentError);
        status = app->Run(engine);
    }
    // Reached after the engine's scope has closed, so the GPU object summary is taken with the
    // engine already destroyed.
    if (launch.stats) PrintStats(*app, launch);
    return status;
}

// The autopilot plays in the window, the same frames as headless (a fixed 1/60 s step).
int AutoplayInWindow(const Launch& launch) {
    std::string error;
    std::unique_ptr<sw::WindowedApp> app = sw::WindowedApp::Create(launch.app, error);
    if (!app) {
        sw::Log::Error(error);
        return CommandLine::kCannotStart;
    }
    HeadlessGame::ApplySeed(launch.seed);
    int status = 0;
    {
        // The hook must be in the options before the game is constructed, yet it needs the game.
        // It therefore captures this pointer by reference, and the pointer is set before Play
        // makes the first call.
        HeadlessGame* running = nullptr;
        int sampled = 0;
        const auto sampleLevels = [&] {
            if (!launch.stats) return;
            // Prints one line for each goal reached since the last call: with sampled at 2 and
            // Goals() at 4, it prints levels 3 and 4. Nothing is printed twice, so it can be
            // called at each step.
            for (; sampled < running->Goals(); ++sampled) PrintLevelStats(sampled + 1);
        };
        HeadlessGame::Options options;
        options.levels = launch.levels;
        options.afterStep = [&] {
            sampleLevels();
            return app->AfterStep(running->engine());
        };
        HeadlessGame game(options, std::cout);
        running = &game;
        app->Attach(game.engine());
        const int played = StatusOf(game.Play());
        // Picks up goals counted after the last hook call; it prints nothing if there are none.
        sampleLevels();
        const int shown = app->Finish();
        // A failure of the play itself takes precedence over the status the window finishes with.
        status = played != 0 ? played : shown;
    }
    if (launch.stats) PrintStats(*app, launch);
    return status;
}

// With --stats, the same per-level memory lines as in the window: the yardstick for what the
// window adds.
int AutoplayHeadless(const Launch& launch) {
    HeadlessGame::ApplySeed(launch.seed);
    HeadlessGame::Options options;
    options.levels = launch.levels;
    HeadlessGame* running = nullptr;
    int sampled = 0;
    const auto sampleLevels = [&] {
        if (!launch.stats) return;
        for (; sampled < running->Goals(); ++sampled) PrintLevelStats(sampled + 1);
    };
    // Without --stats the game gets no hook at all.
    if (launch.stats)
        options.afterStep = [&] {
            sampleLevels();
            return true;
        };
    HeadlessGame game(options, std::cout);
    running = &game;
    const int status = StatusOf(game.Play());
    sampleLevels();
    return status;
}

}  // namespace

// The game in a window: boots the first scene of the build list and runs frames, drawn,
// until the window closes. Without any display it says so and lets the autopilot play
// headless; a screenshot without a display renders offscreen.
int main(int argc, char** argv) {
    CLI::App cli{"Stackwich"};
    Launch launch;
    // A reference into launch, so options bound to it write straight into what the window is
    // created from.
    sw::WindowOptions& window = launch.app.window;
    // Starts from the built-in size, so the help shows it and the parsing further down has text to
    // read even when --size is not given.
    std::string size = std::to_string(window.width) + "x" + std::to_string(window.height);
    cli.add_option("--size", size, "Window size in pixels, WIDTHxHEIGHT")
        ->capture_default_str()
        ->check([](const std::string& text) -> std::string {
            glm::ivec2 parsed;
            return sw::Window::ParseSize(text, parsed) ? "" : "expected WIDTHxHEIGHT, e.g. 540x960";
        });
    cli.add_flag("--fullscreen", window.fullscreen, "Fill the screen");
    bool noVsync = false;
    cli.add_flag("--no-vsync", noVsync, "Do not wait for the display (frames are still paced)");
    cli.add_flag("--unpaced", launch.app.unpaced,
                 "Run frames back to back, each a fixed 1/60 s step (soaks, benchmarks)");
    CLI::Option* frames = cli.add_option("--frames", launch.app.frames,
                                         "Quit after this many frames (0: when closed)")
                              ->check(CommandLine::WholeNumber(0));
    cli.add_option("--screenshot", launch.app.screenshot, "Save the last frame as a PNG")
        ->needs(frames);
    cli.add_flag("--autoplay", launch.autoplay, "Let the autopilot play; one line per attempt");
    cli.add_option("--levels", launch.levels, "With --autoplay: goals to reach before ending")
        ->check(CommandLine::WholeNumber(1));
    cli.add_flag("--stats", launch.stats,
                 "Print to standard error, with --autoplay, resident memory and live GPU "
                 "objects as each cleared level ends; at exit, frame times (median, 99th "
                 "percentile), draw calls and peak memory");
    cli.add_option("--seed", launch.seed, "Seed of the shared random generator");
    std::string dataDir;
    cli.add_option("--data-dir", dataDir,
                   "Folder for saved preferences (else $STACKWICH_DATA_DIR, "
                   "$XDG_DATA_HOME/stackwich, ~/.local/share/stackwich)");
    std::string language;
    cli.add_option("--language,--lang", language,
                   "Language of the labels instead of the system's: a name (Japanese) or a "
                   "locale (zh_CN)")
        ->check([](const std::string& text) -> std::string {
            return LanguageOverride::Parse(text) ? "" : "names no language";
        });
    PublisherCommandLine publisher;
    publisher.AddTo(cli);
    // Comes before parsing, which can already write help text to a pipe.
    CommandLine::IgnoreBrokenPipe();
    int exitCode = 0;
    if (!CommandLine::Parse(cli, argc, argv, std::cout, std::cerr, exitCode)) return exitCode;
    publisher.Apply();
    window.vsync = !noVsync;
    if (!language.empty()) LanguageOverride::Apply(language);

    glm::ivec2 parsed;
    // The result is not tested because the text is either the default built above or has passed
    // the option's check.
    sw::Window::ParseSize(size, parsed);
    window.width = parsed.x;
    window.height = parsed.y;

    // Without a display, the autopilot plays headless even if --autoplay was not given. With
    // --screenshot the offscreen driver stands in for the display, and --autoplay chooses between
    // autopilot and player as usual.
    const bool display = HasDisplay();
    if (!display && launch.app.screenshot.empty()) {
        std::cerr << "stackwich: no display (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are "
                     "unset); the autopilot plays headless instead\n";
    } else if (!display) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a screenshot needs no screen
    }

    // The folder has to be named before the store is opened.
    sw::DataDirectory::SetCommandLineValue(dataDir);
    sw::Prefs::Open();
    launch.app.notice = &sw::Prefs::SaveNotice;
    const int status = !display && launch.app.screenshot.empty() ? AutoplayHeadless(launch)
                       : launch.autoplay                         ? AutoplayInWindow(launch)
                                                                 : PlayInWindow(launch);
    sw::Prefs::Close();
    return status;
}
