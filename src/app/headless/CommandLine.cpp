/*
 * Turns the command line into one run without a display and hands back its exit code. RunHeadless
 * parses the options, puts in force those that must hold before the game exists (analytics log,
 * language, random seed, course order, data folder), then opens the preferences, runs the
 * autopilot or a number of plain frames, and closes them. The checks before that point return
 * early, while the preferences are still unopened. The CommandLine functions are general helpers,
 * while the scratch folder and the frame loop serve RunHeadless alone.
 */
#include "app/headless/CommandLine.h"

#include <stdlib.h>

#include <charconv>
#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>
#include <vector>

#include "app/PublisherCommandLine.h"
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

namespace CommandLine {

CLI::Validator WholeNumber(int min) {
    return CLI::Validator(
        [min](std::string& text) -> std::string {
            int value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, ec] = std::from_chars(text.data(), end, value);
            // CLI11 takes an empty string as a pass and other text as the error message. With min
            // 1, "12x" parses as 12 but stops before the x, "99999999999" sets ec because it does
            // not fit an int, and "0" fails only the last test.
            if (ec == std::errc() && stop == end && value >= min) return "";
            return "expected a whole number of " + std::to_string(min) + " or more, got \"" + text +
                   "\"";
        },
        "INT>=" + std::to_string(min));
}

void IgnoreBrokenPipe() {
    std::signal(SIGPIPE, SIG_IGN);
}

bool Parse(CLI::App& app, int argc, char** argv, std::ostream& out, std::ostream& err,
           int& exitCode) {
    try {
        app.parse(argc, argv);
        return true;
    } catch (const CLI::ParseError& e) {
        app.exit(e, out, err);
        // CLI11 throws for --help as well, with exit code 0. Its other codes are folded into
        // kUsage, so they cannot be mistaken for a HeadlessGame::Result.
        exitCode = e.get_exit_code() == 0 ? 0 : kUsage;
        return false;
    }
}

}  // namespace CommandLine

namespace {

// A data folder that lives as long as the run.
struct ScratchFolder {
    std::filesystem::path path;
    explicit ScratchFolder(std::ostream& err) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "stackwich-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs a buffer it can change. On
        // failure `path` stays empty: the caller tests for that, and the destructor then removes
        // nothing.
        if (mkdtemp(pattern.data()))
            path = pattern;
        else
            err << "cannot make a scratch data folder\n";
    }
    ~ScratchFolder() {
        // With an error_code, a failed removal is reported there instead of being thrown out of
        // the destructor.
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    // A copy would delete the folder while the other one still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

// Boots the first scene of the build list and steps frames at a fixed delta.
int RunFrames(int frames) {
    // Taken before the engine is built, so errors met while building it count too. The exit code
    // rests on the change in this count, not on `loaded`, which only decides whether frames are
    // stepped.
    const int errorsBefore = sw::Content::ErrorsReported();
    sw::Engine engine;
    const bool loaded = engine.scenes().LoadFirstScene() != nullptr;
    if (loaded) engine.StepFrames(frames, HeadlessGame::kStep);
    sw::ApplicationQuit::Report();
    if (sw::Content::ErrorsReported() == errorsBefore) return 0;
    sw::Log::Error("Headless: stopped by a content error (exit " +
                   std::to_string(static_cast<int>(HeadlessGame::Result::ContentError)) +
                   "): " + sw::Content::LastError());
    return static_cast<int>(HeadlessGame::Result::ContentError);
}

}  // namespace

int RunHeadless(int argc, char** argv, std::ostream& out, std::ostream& err) {
    CommandLine::IgnoreBrokenPipe();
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
        ->check(CommandLine::WholeNumber(1));
    app.add_flag("--json", json, "With --autoplay: one JSON object per attempt instead of text");
    app.add_option("--frames", frames, "Without --autoplay: frames to step at 1/60 s")
        ->check(CommandLine::WholeNumber(0));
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
    PublisherCommandLine publisher;
    publisher.AddTo(app);
    int exitCode = 0;
    if (!CommandLine::Parse(app, argc, argv, out, err, exitCode)) return exitCode;
    publisher.Apply();
    if (!analyticsLog.empty() && !SendEvent::SetLogFile(analyticsLog))
        return CommandLine::kCannotStart;
    if (!language.empty()) LanguageOverride::Apply(language);

    // Without --seed the generator starts from 0. `seed` stays an optional so that ApplySeed can
    // later tell a missing seed from a given 0.
    sw::Random::InitState(seed.value_or(0));
    // One course is played on a data folder of its own: the player's progress is untouched.
    std::optional<ScratchFolder> scratch;
    if (!course.empty()) {
        if (!autoplay) {
            err << "--course needs --autoplay\n";
            return CommandLine::kUsage;
        }
        std::vector<std::string> buildList;
        std::string error;
        if (!sw::Content::ReadBuildList(buildList, error)) {
            err << error << "\n";
            return static_cast<int>(HeadlessGame::Result::ContentError);
        }
        if (!StageOrderSetting::IsCourse(buildList, course)) {
            err << "--course: no course named \"" << course
                << "\" (neither a course scene of the build list nor a named block course)\n";
            return CommandLine::kUsage;
        }
        StageOrderSetting::PlayOnly(course);
        // Replaces the value of --levels: the first cleared goal on the course ends the run.
        levels = 1;
        if (dataDir.empty()) {
            scratch.emplace(err);
            if (scratch->path.empty()) return CommandLine::kCannotStart;
            dataDir = scratch->path.string();
        }
    }
    sw::DataDirectory::SetCommandLineValue(dataDir);
    sw::Prefs::Open();
    int result = 0;
    if (autoplay) {
        // Needs the open preferences, where it looks for a stored seed, and comes before the game
        // is made so that the boot draws from the seeded generator.
        HeadlessGame::ApplySeed(seed);
        HeadlessGame game({.levels = levels, .json = json}, out);
        result = static_cast<int>(game.Play());
        sw::ApplicationQuit::Report();
    } else {
        result = RunFrames(frames);
    }
    // The game's block has ended by now, so its destructor has run before the preferences close.
    sw::Prefs::Close();
    return result;
}
