/*
 * Decides which course a level plays. GetCurrentStageOrder prefers an order forced through
 * PlayOnly or PlayOrder, then the bank chosen by the tuning value; GetStageName turns that order
 * and a level number into a course name. The forced order is one static shared by the whole
 * program and stays until replaced or reset. UnknownCourses tests the entries of the banks, and
 * CheckLoaded logs what it returns.
 */
#include "game/stage/StageOrderSetting.h"

#include <algorithm>
#include <filesystem>

#include "data/Config.h"
#include "data/ConfigData.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/stage/StageBlockSetting.h"
#include "game/stage/StageSceneManager.h"

namespace {
// Static because callers get a reference that has to outlive the call.
const StageOrder& EmptyOrder() {
    static const StageOrder empty;
    return empty;
}

std::optional<StageOrder>& OnlyOrder() {
    static std::optional<StageOrder> only;
    return only;
}
}  // namespace

void StageOrderSetting::PlayOnly(std::optional<std::string> course) {
    if (!course) {
        // This destroys the forced order, so a reference obtained earlier from
        // GetCurrentStageOrder must not be used afterwards.
        OnlyOrder().reset();
        return;
    }
    PlayOrder({*course});
}

void StageOrderSetting::PlayOrder(std::vector<std::string> courses) {
    StageOrder order;
    order.Comment = "Plays the courses asked for.";
    order.Order = std::move(courses);
    OnlyOrder() = std::move(order);
}

bool StageOrderSetting::IsCourse(const std::vector<std::string>& buildList,
                                 const std::string& name) {
    // Searching at position 0 only makes this a prefix test. The blank scene skips the build list
    // and counts as a course only if a block-built course has its name as ID.
    if (name.rfind("Stage", 0) == 0 && name != StageSceneManager::DEFAULT_BLANK_SCENE_NAME)
        return std::find(buildList.begin(), buildList.end(), name) != buildList.end();
    const StageBlockSetting* blocks = StageBlockSetting::Instance();
    return blocks && blocks->GetStageSetting(name) != nullptr;
}

const StageOrderSetting* StageOrderSetting::Instance() {
    // The content cache is the kept instance; it reloads by itself once dropped.
    return sw::Content::Settings<StageOrderSetting>(StageOrderSettingResourceName);
}

std::vector<std::string> StageOrderSetting::UnknownCourses(const StageOrderSetting& setting,
                                                           const std::string& name) {
    // Without a build list the engine loads any scene file, so the files are what exists.
    std::vector<std::string> scenes;
    std::string error;
    const bool hasBuildList = sw::Content::ReadBuildList(scenes, error);
    auto isScene = [&](const std::string& entry) {
        if (!hasBuildList)
            return std::filesystem::exists(sw::Content::AssetRoot() / "scenes" / (entry + ".json"));
        return std::find(scenes.begin(), scenes.end(), entry) != scenes.end();
    };
    const StageBlockSetting* blocks = StageBlockSetting::Instance();
    std::vector<std::string> unknown;
    for (size_t bank = 0; bank < setting.OrderList.size(); ++bank) {
        const std::vector<std::string>& order = setting.OrderList[bank].Order;
        for (size_t i = 0; i < order.size(); ++i) {
            const std::string& entry = order[i];
            // When the block settings fail to load, every entry that is not a stage scene name is
            // reported as unknown.
            const bool known = StageSceneManager::IsStageSceneName(entry)
                                   ? isScene(entry)
                                   : blocks && blocks->GetStageSetting(entry);
            if (known) continue;
            // Both positions count from 0: the first entry of the second bank reads
            // "/OrderList/1/Order/0".
            unknown.push_back("settings/" + name + ".json: /OrderList/" + std::to_string(bank) +
                              "/Order/" + std::to_string(i) + ": unknown course \"" + entry + "\"");
        }
    }
    return unknown;
}

void StageOrderSetting::CheckLoaded(const StageOrderSetting& setting, const std::string& name) {
    for (const std::string& text : UnknownCourses(setting, name))
        sw::Log::Error(text + " (played as a random course)");
}

const StageOrder& StageOrderSetting::GetStageOrder(int index) const {
    if (index < 0 || index >= static_cast<int>(OrderList.size())) return EmptyOrder();
    return OrderList[static_cast<size_t>(index)];
}

// With 3 banks, 2 stays 2, while 3 and -1 give 0. With no banks the result is still 0, which
// GetStageOrder answers with the empty order.
int StageOrderSetting::BankIndex(int stageOrderBank, int bankCount) {
    // A negative value names no bank either.
    return stageOrderBank >= 0 && stageOrderBank < bankCount ? stageOrderBank : 0;
}

const StageOrder& StageOrderSetting::GetCurrentStageOrder() {
    if (const auto& only = OnlyOrder()) return *only;
    const StageOrderSetting* setting = Instance();
    if (!setting) return EmptyOrder();
    const int bank = ConfigData::GetValue<int>(Config::StageOrderBank);
    return setting->GetStageOrder(BankIndex(bank, static_cast<int>(setting->OrderList.size())));
}

std::string StageOrderSetting::GetStageName(const StageOrder& order, int stage, bool randomBuild) {
    const int count = static_cast<int>(order.Order.size());
    // Levels below 1 have no entry: they play a random course like levels past the bank.
    if (stage < 1) return {};
    // Levels count from 1 and entries from 0: with 3 entries, level 3 reads index 2 and level 4 is
    // past the end.
    if (stage <= count) return order.Order[static_cast<size_t>(stage - 1)];
    // The count test also keeps the draw below from indexing an empty list.
    if (randomBuild || count == 0) return {};
    return order.Order[static_cast<size_t>(sw::Random::Range(0, count))];
}
