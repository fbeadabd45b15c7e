#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/content/Reflection.h"
#include "game/stage/StageOrder.h"

// The banks of stage orders (settings asset "StageOrderSetting"); the tuning value
// StageOrderBank picks the one in force.
class StageOrderSetting {
public:
    static constexpr const char* StageOrderSettingResourceName = "StageOrderSetting";

    std::vector<StageOrder> OrderList;

    static void Reflect(sw::Fields<StageOrderSetting>& f) {
        f.Field("OrderList", &StageOrderSetting::OrderList);
    }

    // Loaded on first use and kept; loaded again once the asset cache was dropped. Null (and
    // an error log) when the asset is missing or malformed.
    static const StageOrderSetting* Instance();

    // Logs an error for every entry that names no course: neither a scene of the build
    // list nor a block-built course. Such a level plays a random course in the blank scene.
    static void CheckLoaded(const StageOrderSetting& setting, const std::string& name);
    // The entries of `setting` that name no course, as "<file>: <entry path>: <what>" texts.
    static std::vector<std::string> UnknownCourses(const StageOrderSetting& setting,
                                                   const std::string& name);

    // The bank at `index`; an empty bank for an index outside the list.
    const StageOrder& GetStageOrder(int index) const;
    // The bank in force: StageOrderBank when it names a bank, else bank 0. An empty bank when
    // there is no asset or it has no banks.
    static const StageOrder& GetCurrentStageOrder();
    // The index GetCurrentStageOrder uses for a tuning value and a bank count.
    static int BankIndex(int stageOrderBank, int bankCount);

    // A one-course order in force instead of the banks (playing one named course), or none
    // to go back to the banks.
    static void PlayOnly(std::optional<std::string> course);
    // Courses played in this order instead of the banks (a soak that revisits courses).
    static void PlayOrder(std::vector<std::string> courses);
    // True when `name` is a course a stage order may name: a course scene of the build
    // list or the id of a named block-built course.
    static bool IsCourse(const std::vector<std::string>& buildList, const std::string& name);

    // The entry that level `stage` (1-based) plays; empty for a random course. Past the end
    // of the bank: empty while `randomBuild` is on, else a random entry of the bank.
    static std::string GetStageName(const StageOrder& order, int stage, bool randomBuild);
};
