#include <CLI/CLI.hpp>

#include "data/LanguageOverride.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/sdl/WindowedApp.h"

// The game in a window: boots the first scene of the build list and runs frames, drawn,
// until the window closes.
int main(int argc, char** argv) {
    CLI::App cli{"Stackwich"};
    sw::WindowedAppOptions options;
    std::string size =
        std::to_string(options.window.width) + "x" + std::to_string(options.window.height);
    cli.add_option("--size", size, "Window size in pixels, WIDTHxHEIGHT")
        ->capture_default_str()
        ->check([](const std::string& text) -> std::string {
            glm::ivec2 parsed;
            return sw::Window::ParseSize(text, parsed) ? "" : "expected WIDTHxHEIGHT, e.g. 540x960";
        });
    cli.add_flag("--fullscreen", options.window.fullscreen, "Fill the screen");
    CLI::Option* frames =
        cli.add_option("--frames", options.frames, "Quit after this many frames (0: when closed)")
            ->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", options.screenshot, "Save the last frame as a PNG")
        ->needs(frames);
    int seed = 0;
    cli.add_option("--seed", seed, "Seed of the shared random generator");
    std::string language;
    cli.add_option("--language,--lang", language,
                   "Language of the labels instead of the system's: a name (Japanese) or a "
                   "locale (zh_CN)")
        ->check([](const std::string& text) -> std::string {
            return LanguageOverride::Parse(text) ? "" : "names no language";
        });
    CLI11_PARSE(cli, argc, argv);
    if (!language.empty()) LanguageOverride::Apply(language);

    glm::ivec2 parsed;
    sw::Window::ParseSize(size, parsed);
    options.window.width = parsed.x;
    options.window.height = parsed.y;

    std::string error;
    std::unique_ptr<sw::WindowedApp> app = sw::WindowedApp::Create(options, error);
    if (!app) {
        sw::Log::Error(error);
        return 1;
    }
    sw::Random::InitState(seed);
    sw::Engine engine;
    app->Attach(engine);
    if (!engine.scenes().LoadBuildList()) return 1;
    if (engine.scenes().buildList().empty()) {
        sw::Log::Error("The build list names no scene");
        return 1;
    }
    if (!engine.scenes().LoadScene(engine.scenes().buildList().front())) return 1;
    return app->Run(engine);
}
