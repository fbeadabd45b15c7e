#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>
#include <optional>

#include "app/PublisherCommandLine.h"
#include "app/headless/HeadlessGame.h"
#include "data/LanguageOverride.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Prefs.h"
#include "engine/sdl/FrameStats.h"
#include "engine/sdl/WindowedApp.h"

namespace {

struct Launch {
    sw::WindowedAppOptions app;
    bool autoplay = false;
    int levels = 1;
    bool stats = false;
    std::optional<int> seed;
};

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

int StatusOf(HeadlessGame::Result result) {
    return result == HeadlessGame::Result::Stopped ? 0 : static_cast<int>(result);
}

void PrintStats(const sw::WindowedApp& app, const Launch& launch) {
    std::cerr << "stats: " << launch.app.window.width << "x" << launch.app.window.height << "\n"
              << app.stats().Summary();
}

// The player plays: the first scene of the build list, frames until the window closes.
int PlayInWindow(const Launch& launch) {
    std::string error;
    std::unique_ptr<sw::WindowedApp> app = sw::WindowedApp::Create(launch.app, error);
    if (!app) {
        sw::Log::Error(error);
        return 1;
    }
    sw::Random::InitState(launch.seed.value_or(0));
    int status = 1;
    {
        sw::Engine engine;
        app->Attach(engine);
        sw::SceneManager& scenes = engine.scenes();
        if (!scenes.LoadBuildList()) return 1;
        if (scenes.buildList().empty()) {
            sw::Log::Error("The build list names no scene");
            return 1;
        }
        if (!scenes.LoadScene(scenes.buildList().front())) return 1;
        status = app->Run(engine);
    }
    if (launch.stats) PrintStats(*app, launch);
    return status;
}

// The autopilot plays in the window, the same frames as headless (a fixed 1/60 s step).
int AutoplayInWindow(const Launch& launch) {
    std::string error;
    std::unique_ptr<sw::WindowedApp> app = sw::WindowedApp::Create(launch.app, error);
    if (!app) {
        sw::Log::Error(error);
        return 1;
    }
    HeadlessGame::ApplySeed(launch.seed);
    int status = 0;
    {
        HeadlessGame* running = nullptr;
        HeadlessGame::Options options;
        options.levels = launch.levels;
        options.afterStep = [&] { return app->AfterStep(running->engine()); };
        HeadlessGame game(options, std::cout);
        running = &game;
        app->Attach(game.engine());
        const int played = StatusOf(game.Play());
        const int shown = app->Finish();
        status = played != 0 ? played : shown;
    }
    if (launch.stats) PrintStats(*app, launch);
    return status;
}

int AutoplayHeadless(const Launch& launch) {
    HeadlessGame::ApplySeed(launch.seed);
    HeadlessGame::Options options;
    options.levels = launch.levels;
    HeadlessGame game(options, std::cout);
    return StatusOf(game.Play());
}

}  // namespace

// The game in a window: boots the first scene of the build list and runs frames, drawn,
// until the window closes. Without any display it says so and lets the autopilot play
// headless; a screenshot without a display renders offscreen.
int main(int argc, char** argv) {
    CLI::App cli{"Stackwich"};
    Launch launch;
    sw::WindowOptions& window = launch.app.window;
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
    CLI::Option* frames = cli.add_option("--frames", launch.app.frames,
                                         "Quit after this many frames (0: when closed)")
                              ->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", launch.app.screenshot, "Save the last frame as a PNG")
        ->needs(frames);
    cli.add_flag("--autoplay", launch.autoplay, "Let the autopilot play; one line per attempt");
    cli.add_option("--levels", launch.levels, "With --autoplay: goals to reach before ending")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--stats", launch.stats,
                 "At exit, print frame times (median, 99th percentile), draw calls and peak "
                 "memory to standard error");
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
    CLI11_PARSE(cli, argc, argv);
    publisher.Apply();
    window.vsync = !noVsync;
    if (!language.empty()) LanguageOverride::Apply(language);

    glm::ivec2 parsed;
    sw::Window::ParseSize(size, parsed);
    window.width = parsed.x;
    window.height = parsed.y;

    const bool display = HasDisplay();
    if (!display && launch.app.screenshot.empty()) {
        std::cerr << "stackwich: no display (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are "
                     "unset); the autopilot plays headless instead\n";
    } else if (!display) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a screenshot needs no screen
    }

    sw::DataDirectory::SetCommandLineValue(dataDir);
    sw::Prefs::Open();
    const int status = !display && launch.app.screenshot.empty() ? AutoplayHeadless(launch)
                       : launch.autoplay                         ? AutoplayInWindow(launch)
                                                                 : PlayInWindow(launch);
    sw::Prefs::Close();
    return status;
}
