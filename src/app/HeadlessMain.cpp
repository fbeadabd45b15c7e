#include <CLI/CLI.hpp>

#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/headless/HeadlessGame.h"
#include "data/LanguageOverride.h"
#include "engine/content/Content.h"
#include "engine/core/ApplicationQuit.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Prefs.h"
#include "game/stage/StageOrderSetting.h"
#include "services/SendEvent.h"

namespace {

// A data folder that lives as long as the run.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "stackwich-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
        else
            std::cerr << "cannot make a scratch data folder\n";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

// Boots the first scene of the build list and steps frames at a fixed delta.
int RunFrames(int frames) {
    sw::Engine engine;
    if (!engine.scenes().LoadBuildList()) return 1;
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
    int frames = 600;
    bool headless = true;
    bool autoplay = false;
    bool json = false;
    int levels = 1;
    std::optional<int> seed;
    std::string dataDir;
    std::string course;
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
    app.add_option("--course", course,
                   "With --autoplay: play only this course (a course scene or a named block "
                   "course) until its goal or 10 failed attempts, in a throwaway data folder "
                   "unless --data-dir is given");
    std::string analyticsLog;
    app.add_option("--analytics-log", analyticsLog,
                   "Append every game analytics event to this file as one JSON line");
    std::string language;
    app.add_option("--language,--lang", language,
                   "Language of the labels instead of the system's: a name (Japanese) or a "
                   "locale (zh_CN)")
        ->check([](const std::string& text) -> std::string {
            return LanguageOverride::Parse(text) ? "" : "names no language";
        });
    CLI11_PARSE(app, argc, argv);
    if (!analyticsLog.empty() && !SendEvent::SetLogFile(analyticsLog)) return 1;
    if (!language.empty()) LanguageOverride::Apply(language);

    sw::Random::InitState(seed.value_or(0));
    // One course is played on a data folder of its own: the player's progress is untouched.
    std::optional<ScratchFolder> scratch;
    if (!course.empty()) {
        if (!autoplay) {
            std::cerr << "--course needs --autoplay\n";
            return 2;
        }
        std::vector<std::string> buildList;
        std::string error;
        if (!sw::Content::ReadBuildList(buildList, error)) {
            std::cerr << error << "\n";
            return 1;
        }
        if (!StageOrderSetting::IsCourse(buildList, course)) {
            std::cerr << "--course: no course named \"" << course
                      << "\" (neither a course scene of the build list nor a named block "
                         "course)\n";
            return 2;
        }
        StageOrderSetting::PlayOnly(course);
        levels = 1;
        if (dataDir.empty()) {
            scratch.emplace();
            if (scratch->path.empty()) return 1;
            dataDir = scratch->path.string();
        }
    }
    sw::DataDirectory::SetCommandLineValue(dataDir);
    sw::Prefs::Open();
    int result = 0;
    if (autoplay) {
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
