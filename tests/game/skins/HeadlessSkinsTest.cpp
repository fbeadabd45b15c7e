#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "../flow/FlowTestWorld.h"
#include "app/headless/HeadlessGame.h"
#include "data/ConfigData.h"
#include "data/Data.h"

namespace {

class HeadlessSkinsTest : public FlowTestWorld {};

TEST_F(HeadlessSkinsTest, TheAutopilotShopsAndAnswersSkinOffers) {
    // Enough for one unlock (the second one on the first page costs 300); results pay nothing.
    WriteAsset("settings/RewardSetting.json",
               R"({"StarCoin": [0, 0, 0, 0], "ResultAdCoinPow": 3, "SkinAdCoin": 150})");
    Data::SetCoin(300);
    std::ostringstream out;
    HeadlessGame::ApplySeed(3);
    HeadlessGame game({.levels = 4, .json = true, .shopEveryLevels = 2}, out);
    ASSERT_TRUE(game.Boot());
    // Every cleared level fills the gauge: each one ends with an offer.
    ConfigData::SetLocalValue(Config::MysteriousFastRate, 100);
    EXPECT_EQ(game.Play(), HeadlessGame::Result::Finished);

    std::vector<std::string> actions;
    for (const HeadlessGame::SkinAction& a : game.SkinActions())
        actions.push_back(std::to_string(a.level) + " " + a.action);
    // Offers on odd levels are declined and on even ones claimed; the shop opens before the
    // runs of levels 2 and 4: a purchase first, then, without coins, another owned bread.
    // The fourth level ends once its offer is answered.
    const std::vector<std::string> expected = {"1 decline", "2 buy",    "2 claim",
                                               "3 decline", "4 select", "4 claim"};
    EXPECT_EQ(actions, expected);
    const std::vector<std::string> owned = Data::Skin().HaveSkin;
    const auto owns = [&owned](const std::string& id) {
        return std::find(owned.begin(), owned.end(), id) != owned.end();
    };
    for (const HeadlessGame::SkinAction& a : game.SkinActions())
        if (a.action != "decline") {
            EXPECT_TRUE(owns(a.skin)) << a.level << " " << a.skin;
        }
    // A declined skin is offered again until it is owned.
    EXPECT_EQ(game.SkinActions()[5].skin, game.SkinActions()[3].skin);
    EXPECT_EQ(Data::Coin(), 0);
    EXPECT_EQ(Data::SelectSkin(), game.SkinActions()[4].skin);
}

}  // namespace
