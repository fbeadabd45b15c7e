#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <string>

#include "app/course/CourseSurvey.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"

// Shows every course of the catalogue in the loaded game and writes what it holds, one JSON
// object per line: the geometry the designers' maps are drawn from.
int main(int argc, char** argv) {
    CLI::App app{"Stackwich course export"};
    std::string out;
    int randomCount = 4;
    int firstLevel = 100;
    std::string seed = "7";
    app.add_option("--out", out, "File to write (else standard output)");
    app.add_option("--random", randomCount, "Random courses to add")->check(CLI::NonNegativeNumber);
    app.add_option("--first-level", firstLevel, "Level of the first random course");
    app.add_option("--seed", seed, "Stored seed the random courses are built with");
    bool check = false;
    app.add_flag("--check", check,
                 "Also check that every hazard can be steered past; each one that cannot is "
                 "logged as an error and the exit status is 2");
    CLI11_PARSE(app, argc, argv);

    std::ofstream file;
    if (!out.empty()) {
        file.open(out);
        if (!file) {
            sw::Log::Error("Cannot write " + out);
            return 1;
        }
    }
    std::ostream& lines = out.empty() ? std::cout : file;

    // The player's stored progress is never touched: the random courses' seed and level live
    // in a store of this run's own.
    sw::PreferenceStore store;
    sw::Prefs::Use(&store);
    int result = 0;
    {
        sw::Engine engine;
        if (!engine.scenes().LoadBuildList()) return 1;
        course::CourseWorld world(engine);
        std::string error;
        if (!world.Ready(error)) {
            sw::Log::Error(error);
            result = 1;
        }
        const course::Reach reach = course::RunnerReach();
        for (const course::CourseName& name : course::Catalogue(randomCount, firstLevel, seed)) {
            if (result == 1) break;
            StageData* stage = world.Show(name, error);
            if (!stage) {
                sw::Log::Error(name.Label() + ": " + error);
                result = 1;
                continue;
            }
            const course::Survey survey = course::SurveyCourse(engine, *stage, name.Label(), reach);
            lines << survey.ToJson() << "\n";
            if (!check) continue;
            for (const std::string& text : course::BlockedHazards(survey, reach)) {
                sw::Log::Error(text);
                result = 2;
            }
        }
    }
    sw::Prefs::Use(nullptr);
    return result;
}
