/*
 * Checks the two sources behind the OptionSetting getters: keys held by ConfigData and fields of
 * the DebugOptions instance. For a key, the test writes a local value, then switches the config
 * mode, and calls the getter after each step, so a cached result would show. For a field, the edit
 * goes in through the debug panel by token and must come out of the getter on the next call. The
 * mode and DebugOptions::Current() are shared state, so the tests set the mode back and guard the
 * fields they edit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DataTestEnvironment.h"
#include "data/ConfigData.h"
#include "data/DebugOptions.h"
#include "data/OptionSetting.h"
#include "support/Restore.h"

namespace {

using Value = ConfigData::Value;

class OptionSettingTest : public DataTestEnvironment {};

// Ties one config key to its getter. The getter is kept as a callable rather than as a result, so
// the loop can ask OptionSetting again after each change.
struct TunedGetter {
    const char* name;
    Config key;
    std::function<Value()> get;
    Value changed;  // a value other than the default
};

#define TUNED(name, changed)                                                             \
    TunedGetter {                                                                        \
#name, Config::name, [] { return Value(OptionSetting::name()); }, Value(changed) \
    }

TEST_F(OptionSettingTest, TunedGettersReadTheStoreAtEveryCall) {
    // Building the table calls no getter; the lambdas first run inside the loop, after
    // StartConfig().
    const std::vector<TunedGetter> getters = {
        TUNED(PlayerSpeedZ, 8.0f),
        TUNED(PlayerSpeedX, 5.0f),
        TUNED(is_rock_body_shake, false),
        TUNED(is_rock_camera_shake, false),
        TUNED(is_rock_knockback, true),
        TUNED(HotFaceRate, 40.0f),
        TUNED(HotFaceDeductStar, true),
        TUNED(Star0BadFoodNum, 4),
        TUNED(Star0BadFoodRate, 20.0f),
        TUNED(Star2GoodFoodRate, 60.0f),
        TUNED(Star3GoodFoodRate, 90.0f),
        TUNED(Star0GameOver, true),
        TUNED(EnableGetFoodAnim, true),
        TUNED(EnableJumpFoodAnim, true),
        TUNED(EnablePoop, false),
        TUNED(ReplacePoopFood, 3),
        TUNED(EnableBadFood, false),
        TUNED(ReplaceBadFood, 4),
        TUNED(EnableMysteriousBonus, false),
        TUNED(MysteriousFastRate, 50),
        TUNED(MysteriousLatterRate, 10),
        TUNED(MysteriousLatterRateNum, 2),
        TUNED(MysteriousOrderBank, 1),
        TUNED(EnableGoalFaceSkin, true),
        TUNED(SkinPriceBank, 0),
        TUNED(HapticPatternBank, 0),
        TUNED(GoalFaceSkinBank, 1),
        TUNED(EnableRouletteBonus, false),
        TUNED(RouletteAppearTime, 2.0f),
        TUNED(RouletteSpeed, 3.0f),
        TUNED(RouletteNumCenter, 10),
        TUNED(RouletteNumSemiCenter, 6),
        TUNED(RouletteNumEdge, 1),
        TUNED(RouletteRangeCenter, 0.1f),
        TUNED(RouletteRangeSemiCenter, 0.3f),
    };
    StartConfig();
    for (const TunedGetter& g : getters) {
        SCOPED_TRACE(g.name);
        const Value declared = *DefaultValueAttribute::GetDefaultValue(g.key);
        EXPECT_EQ(g.get(), declared);
        // If the two were equal, the check after SetLocalValue would pass even for a getter that
        // ignores the store.
        ASSERT_NE(g.changed, declared);
        ConfigData::SetLocalValue(g.key, g.changed);
        EXPECT_EQ(g.get(), g.changed);
        // The local value is still stored, but no remote one was set, so PlayerSpeedZ goes from
        // 8.0 back to its declared default.
        ConfigData::SetMode(ConfigData::ConfigMode::Remote);
        EXPECT_EQ(g.get(), declared);
        // The next row writes a local value and expects to read it, which needs Local mode again.
        ConfigData::SetMode(ConfigData::ConfigMode::Local);
    }
}

TEST_F(OptionSettingTest, DebugOptionsStartWithTheirInitialValues) {
    // A separate instance shows the field initialisers themselves, whatever has been done to
    // DebugOptions::Current().
    const DebugOptions fresh;
    struct Case {
        const char* name;
        Value actual;
        Value expected;
    };
    // The order matters: the loop at the end pairs row i with the i-th option in the panel, so a
    // new field needs its row at the same position.
    const Case cases[] = {
        {"PlayerJumpPow", fresh.PlayerJumpPow, 9.0f},
        {"PlayerJumpGravity", fresh.PlayerJumpGravity, 0.25f},
        {"EnableDeadTrap", fresh.EnableDeadTrap, true},
        {"FoodPosDamping", fresh.FoodPosDamping, 0.95f},
        {"FoodRotDamping", fresh.FoodRotDamping, 0.4f},
        {"HapticWaitSecond", fresh.HapticWaitSecond, 0.033333335f},
        {"BadFoodShakeCameraPow", fresh.BadFoodShakeCameraPow, 3.0f},
        {"BadFoodShakeBodyPow", fresh.BadFoodShakeBodyPow, 0.4f},
        {"DummyLevelEnable", fresh.DummyLevelEnable, false},
        {"DummyLevel", fresh.DummyLevel, 1},
        {"DisplayUI", fresh.DisplayUI, true},
        {"CameraPitchMin", fresh.CameraPitchMin, 20.0f},
        {"CameraPitchMax", fresh.CameraPitchMax, 50.0f},
        {"CameraPitchMaxHight", fresh.CameraPitchMaxHight, 70.0f},
        {"GoalHeadHotExtra", fresh.GoalHeadHotExtra, false},
        {"PassGateAndBGChange", fresh.PassGateAndBGChange, false},
        {"RealTimeFaceChange", fresh.RealTimeFaceChange, false},
        {"RealTimeFaceChange_GoodMax", fresh.RealTimeFaceChange_GoodMax, 10},
        {"RealTimeFaceChange_BadMax", fresh.RealTimeFaceChange_BadMax, 10},
        {"RealTimeFaceChange_HotMax", fresh.RealTimeFaceChange_HotMax, 10},
        {"StageRandomBuild", fresh.StageRandomBuild, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;

    // Registered with the panel once, under the field names, editable.
    DebugOptions::OnStartup();
    // With 21 fields, a second call that added instead of replacing would leave 42 options.
    DebugOptions::OnStartup();
    const auto options = panel.OptionsIn(DebugOptions::kDebugCategory);
    // Stops here on a mismatch, because the loop uses the option index to read cases.
    ASSERT_EQ(options.size(), std::size(cases));
    for (size_t i = 0; i < options.size(); ++i) {
        EXPECT_EQ(options[i]->info.label, cases[i].name);
        // Compares the option's kind with the index of the value's type, so both must number bool,
        // int, float and the rest alike.
        EXPECT_EQ(static_cast<size_t>(options[i]->kind()), cases[i].expected.index())
            << cases[i].name;
    }
}

TEST_F(OptionSettingTest, DebugGettersSeePanelEditsAtOnce) {
    DebugOptions& options = DebugOptions::Current();
    // The panel writes into the shared instance. These guards are locals, so they also end when an
    // ASSERT leaves the test early.
    const sw::test::Restore<float> keepJump(options.PlayerJumpPow);
    const sw::test::Restore<int> keepDummy(options.DummyLevel);
    const sw::test::Restore<bool> keepTrap(options.EnableDeadTrap);
    DebugOptions::OnStartup();
    const sw::DebugOption* jump = panel.Find(DebugOptions::kDebugCategory, "PlayerJumpPow");
    const sw::DebugOption* dummy = panel.Find(DebugOptions::kDebugCategory, "DummyLevel");
    const sw::DebugOption* trap = panel.Find(DebugOptions::kDebugCategory, "EnableDeadTrap");
    // The tokens are read through these pointers next, so a missing option has to end the test.
    ASSERT_TRUE(jump && dummy && trap);
    ASSERT_TRUE(panel.Set<float>(jump->token, 12.0f));
    ASSERT_TRUE(panel.Set<int>(dummy->token, 42));
    ASSERT_TRUE(panel.Set<bool>(trap->token, false));
    EXPECT_EQ(OptionSetting::PlayerJumpPow(), 12.0f);
    EXPECT_EQ(OptionSetting::DummyLevel(), 42);
    EXPECT_FALSE(OptionSetting::EnableDeadTrap());
    // Fields that were not edited keep their initial values, so each edit reached its own field
    // only.
    EXPECT_EQ(OptionSetting::HapticWaitSecond(), 1.0f / 30.0f);
    EXPECT_EQ(OptionSetting::FoodPosDamping(), 0.95f);
}

}  // namespace
