#include <CLI/CLI.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Prefs.h"
#include "services/SendEvent.h"

namespace {

int RunGame(int frames) {
    sw::Engine engine;
    if (!engine.scenes().LoadBuildList()) return 1;
    if (engine.scenes().buildList().empty()) {
        sw::Log::Error("The build list names no scene");
        return 1;
    }
    if (!engine.scenes().LoadScene(engine.scenes().buildList().front())) return 1;
    engine.StepFrames(frames, 1.0f / 60.0f);
    return 0;
}

}  // namespace

// Runs the game without a display: boots the first scene of the build list and steps
// frames at a fixed delta.
int main(int argc, char** argv) {
    CLI::App app{"Stackwich (headless)"};
    int frames = 600;
    bool headless = true;
    app.add_flag("--headless", headless, "Run without a display (always on for this program)");
    int seed = 0;
    std::string dataDir;
    app.add_option("--frames", frames, "Frames to step at 1/60 s");
    app.add_option("--seed", seed, "Seed of the shared random generator");
    app.add_option("--data-dir", dataDir,
                   "Folder for saved preferences (else $STACKWICH_DATA_DIR, "
                   "$XDG_DATA_HOME/stackwich, ~/.local/share/stackwich)");
    std::string analyticsLog;
    app.add_option("--analytics-log", analyticsLog,
                   "Append every game analytics event to this file as one JSON line");
    CLI11_PARSE(app, argc, argv);
    if (!analyticsLog.empty() && !SendEvent::SetLogFile(analyticsLog)) return 1;

    sw::Random::InitState(seed);
    sw::DataDirectory::SetCommandLineValue(dataDir);
    sw::Prefs::Open();
    int result = RunGame(frames);
    sw::Prefs::Close();
    return result;
}
