/*
 * Runs the game with no window, either played by the autopilot or simply stepped for a number of
 * frames. Options are parsed and applied first, then the random generator is seeded and the data
 * folder named, and only then are the preferences opened. HeadlessGame or RunFrames does the work
 * in between, and its result becomes the exit status. Both have destroyed their game objects by
 * the time the preferences are closed.
 */
#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>

#include "app/PublisherCommandLine.h"
#include "app/headless/HeadlessGame.h"
#include "data/LanguageOverride.h"
#include "engine/core/ApplicationQuit.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Prefs.h"
#include "services/SendEvent.h"

namespace {

// Boots the first scene of the build list and steps frames at a fixed delta.
int RunFrames(int frames) {
    sw::Engine engine;
    if (!engine.scenes().LoadBuildList()) return 1;
    // front() below needs at least one scene, so an empty list ends the run with an error.
    if (engine.scenes().buildList().empty()) {
        sw::Log::Error("The build list names no scene");
        return 1;
    }
    if (!engine.scenes().LoadScene(engine.scenes().buildList().front())) return 1;
    engine.StepFrames(frames, HeadlessGame::kStep);
    sw::ApplicationQuit::Report();
    return 0;
}

}  // namespace

// Runs the game without a display. With --autoplay the autopilot plays it and one line per
// level attempt goes to standard output (the log goes to standard error).
int main(int argc, char** argv) {
    CLI::App app{"Stackwich (headless)"};
    // At 1/60 s a frame, 600 frames are 10 seconds of game time.
    int frames = 600;
    bool headless = true;
    bool autoplay = false;
    bool json = false;
    int levels = 1;
    std::optional<int> seed;
    std::string dataDir;
    app.add_flag("--headless", headless, "Run without a display (always on for this program)");
    app.add_flag("--autoplay", autoplay, "Let the autopilot play; one line per level attempt");
    app.add_option("--levels", levels, "With --autoplay: goals to reach before ending")
        ->check(CLI::PositiveNumber);
    app.add_flag("--json", json, "With --autoplay: one JSON object per attempt instead of text");
    app.add_option("--frames", frames, "Without --autoplay: frames to step at 1/60 s");
    app.add_option("--seed", seed,
                   "Seed of the shared random generator; stored as the player's seed in a fresh "
                   "data folder");
    app.add_option("--data-dir", dataDir,
                   "Folder for saved preferences (else $STACKWICH_DATA_DIR, "
                   "$XDG_DATA_HOME/stackwich, ~/.local/share/stackwich)");
    std::string analyticsLog;
    app.add_option("--analytics-log", analyticsLog,
                   "Append every game analytics event to this file as one JSON line");
    std::string language;
    app.add_option("--language,--lang", language,
                   "Language of the labels instead of the system's: a name (Japanese) or a "
                   "locale (zh_CN)")
        ->check([](const std::string& text) -> std::string {
            // CLI11 takes an empty string from a check as acceptance and other text as the error
            // to show.
            return LanguageOverride::Parse(text) ? "" : "names no language";
        });
    PublisherCommandLine publisher;
    publisher.AddTo(app);
    // Returns from main on a bad option or on --help, so nothing below runs with options that
    // failed their checks.
    CLI11_PARSE(app, argc, argv);
    publisher.Apply();
    if (!analyticsLog.empty() && !SendEvent::SetLogFile(analyticsLog)) return 1;
    if (!language.empty()) LanguageOverride::Apply(language);

    // Without --seed the generator starts from 0, so runs without the option start from the same
    // state too.
    sw::Random::InitState(seed.value_or(0));
    sw::DataDirectory::SetCommandLineValue(dataDir);
    sw::Prefs::Open();
    int result = 0;
    if (autoplay) {
        // Passes the optional itself, which keeps a seed that was not given distinct from a seed
        // of 0.
        HeadlessGame::ApplySeed(seed);
        HeadlessGame game({.levels = levels, .json = json}, std::cout);
        result = static_cast<int>(game.Play());
        sw::ApplicationQuit::Report();
    } else {
        result = RunFrames(frames);
    }
    sw::Prefs::Close();
    return result;
}
