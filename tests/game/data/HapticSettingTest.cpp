/*
 * Tests how a haptic pattern is picked: the bank number in the configuration selects one set from
 * the HapticSetting asset, and each accessor returns its pattern from that set. The tests that use
 * the accessors start ConfigData first, then change the bank and read again. A bank or asset that
 * cannot be used gives the patterns of a newly built set.
 */
#include <gtest/gtest.h>

#include "DataTestEnvironment.h"
#include "data/ConfigData.h"
#include "data/HapticSetting.h"
#include "engine/core/Log.h"
#include "support/AssetFolder.h"

namespace {

using sw::HapticPattern;

class HapticSettingTest : public DataTestEnvironment {};

TEST_F(HapticSettingTest, TheDefaultBankIsTheSecondSetAndThePanelSwitchesBanksAtOnce) {
    StartConfig();
    ASSERT_GE(HapticSetting::Instance().HapticSettingSetList.size(), 2u);
    // Addresses are compared because two sets may hold equal patterns. Banks count from zero, so
    // the default bank 1 is the second set.
    EXPECT_EQ(&HapticSetting::GetCurrentHapticSettingSet(),
              &HapticSetting::Instance().HapticSettingSetList[1]);
    EXPECT_EQ(HapticSetting::GetFoodGood(), HapticPattern::LightImpact);
    EXPECT_EQ(HapticSetting::GetFoodBad(), HapticPattern::HeavyImpact);
    EXPECT_EQ(HapticSetting::DropFood(), HapticPattern::MediumImpact);
    EXPECT_EQ(HapticSetting::DropAllFood(), HapticPattern::HeavyImpact);

    const sw::DebugOption* bank =
        panel.Find(ConfigData::Data::kDebugCategory, "振動パターンバンク");
    ASSERT_TRUE(bank);
    ASSERT_TRUE(panel.Set<int>(bank->token, 0));
    const HapticSettingSet& first = HapticSetting::Instance().HapticSettingSetList[0];
    EXPECT_EQ(&HapticSetting::GetCurrentHapticSettingSet(), &first);
    EXPECT_EQ(HapticSetting::GetFoodBad(), first.GetFoodBad);
    EXPECT_EQ(HapticSetting::DropAllFood(), first.DropAllFood);
}

TEST_F(HapticSettingTest, ABankOutsideTheListOrAMissingAssetGivesANewSetsPatterns) {
    StartConfig();
    const HapticSettingSet fresh;
    sw::LogCapture log;
    // Two sets allow banks 0 and 1, so 5 is outside.
    ConfigData::SetLocalValue(Config::HapticPatternBank, 5);
    EXPECT_EQ(HapticSetting::DropAllFood(), fresh.DropAllFood);
    EXPECT_EQ(HapticSetting::DropFood(), fresh.DropFood);
    EXPECT_TRUE(log.Contains(
        sw::LogLevel::Error,
        "HapticPatternBank 5 is outside the 2 sets of HapticSetting; the default patterns are "
        "used"));

    sw::test::AssetFolder assets;
    // Back to a bank that was valid, and the log is emptied next, so the errors counted below come
    // from the asset and not from bank 5.
    ConfigData::SetLocalValue(Config::HapticPatternBank, 1);
    log.Clear();
    EXPECT_EQ(HapticSetting::GetFoodGood(), fresh.GetFoodGood);
    EXPECT_EQ(HapticSetting::GetFoodBad(), fresh.GetFoodBad);
    EXPECT_GE(log.Count(sw::LogLevel::Error), 1u);
}

TEST_F(HapticSettingTest, ANewSetHasTheDeclaredPatterns) {
    const HapticSettingSet set;
    EXPECT_EQ(set.GetFoodGood, HapticPattern::LightImpact);
    EXPECT_EQ(set.GetFoodBad, HapticPattern::HeavyImpact);
    EXPECT_EQ(set.DropFood, HapticPattern::MediumImpact);
    EXPECT_EQ(set.DropAllFood, HapticPattern::HeavyImpact);
    // Pins the number behind MediumImpact too, which a comparison by name would not notice
    // changing.
    EXPECT_EQ(static_cast<int>(set.DropFood), 5);
}

}  // namespace
