// The autopilot over the whole course catalogue: each course, played on its own from a fresh
// data folder, reaches its goal within three attempts. Sharded by ctest (one entry per
// shard), so it is left out of the plain game_tests run.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FlowTestWorld.h"
#include "app/headless/HeadlessGame.h"
#include "engine/content/Content.h"
#include "game/stage/StageOrderSetting.h"

namespace {

// The course scenes of the build list, then the named block courses that are no scene.
std::vector<std::string> CatalogueCourses() {
    std::vector<std::string> names;
    const auto root = sw::Content::AssetRoot();
    const nlohmann::json scenes =
        nlohmann::json::parse(std::ifstream(root / "scenes" / "BuildList.json"))["scenes"];
    for (const auto& s : scenes) {
        const std::string name = s.get<std::string>();
        if (name.rfind("Stage", 0) == 0 && name != "Stage_Blank") names.push_back(name);
    }
    const nlohmann::json blocks = nlohmann::json::parse(
        std::ifstream(root / "settings" / "StageBlockSetting.json"))["SettingList"];
    for (const auto& b : blocks) {
        const std::string id = b["ID"].get<std::string>();
        if (std::find(names.begin(), names.end(), id) == names.end()) names.push_back(id);
    }
    return names;
}

class CatalogueAutopilotTest : public FlowTestWorld,
                               public ::testing::WithParamInterface<std::string> {
protected:
    void TearDown() override { StageOrderSetting::PlayOnly(std::nullopt); }
};

TEST_P(CatalogueAutopilotTest, ReachesTheGoalWithinThreeAttempts) {
    StageOrderSetting::PlayOnly(GetParam());
    HeadlessGame::ApplySeed(7);
    std::ostringstream out;
    HeadlessGame game({.levels = 1, .maxFailuresInARow = 3, .shopEveryLevels = 0}, out);
    EXPECT_EQ(game.Play(), HeadlessGame::Result::Finished) << out.str();
    ASSERT_FALSE(game.Attempts().empty());
    EXPECT_EQ(game.Attempts().back().outcome, "goal") << out.str();
    EXPECT_EQ(game.Attempts().back().course, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueAutopilotTest, ::testing::ValuesIn(CatalogueCourses()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
