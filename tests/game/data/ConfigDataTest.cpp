/*
 * Checks the game's tuning values from their declared defaults to what a reader gets. Each Config
 * key has a default, a sort priority and a display name; a started ConfigData component lays
 * stored overrides over the defaults, and the mode picks the local or the remote layer. Edits
 * arrive through SetLocalValue() or the debug panel, go to the preference store and are announced
 * to subscribers. The tests write overrides before StartConfig(), because that is when the store
 * is read. The last part covers conversion between value kinds and overrides outside a key's
 * range.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DataTestEnvironment.h"
#include "data/Config.h"
#include "data/ConfigData.h"
#include "data/DefaultValueAttribute.h"
#include "engine/core/Log.h"
#include "engine/reactive/Disposable.h"

namespace {

using Mode = ConfigData::ConfigMode;
using Value = ConfigData::Value;

// One expected key. The kind held by defaultValue matters as much as its value, and an empty
// displayName means the panel shows the key's name.
struct KeyRow {
    const char* name;
    Value defaultValue;
    int sortPriority;
    const char* displayName;
};

// The tuning table as the game defines it, in value order.
const std::vector<KeyRow>& TuningTable() {
    // Row order must follow the Config values, since tests use the row index as the key's number.
    // The priorities also rise from row to row, which lets the panel test compare sorted options
    // by the same index. Literals choose the kind: 7 is an int and 7.0f a float. std::string is
    // spelled out because a bare literal is a pointer, which older variant rules convert to bool.
    static const std::vector<KeyRow> rows = {
        {"AdInterval", 7, 200, ""},
        {"ShowAppReviewMission", 3, 201, ""},
        {"NotificationTime", std::string("19:00"), 202, ""},
        {"is_gdpr_countries", false, 203, "GDPR"},
        {"StageOrderBank", 34, 204, "ステージ順バンク"},
        {"PlayerSpeedZ", 6.0f, 300, "前進速度"},
        {"PlayerSpeedX", 7.0f, 301, "左右速度"},
        {"is_rock_body_shake", true, 401, "岩激突時本体揺れ"},
        {"is_rock_camera_shake", true, 402, "岩激突時カメラ揺れ"},
        {"is_rock_knockback", false, 403, "岩激突時ノックバック"},
        {"HotFaceRate", 30.0f, 404, "辛い顔食材占有率(%)"},
        {"HotFaceDeductStar", false, 405, "辛い顔時減点"},
        {"Star0BadFoodNum", 3, 406, "星0マズイ食材個数"},
        {"Star0BadFoodRate", 30.0f, 407, "星0マズイ食材占有率(%)"},
        {"Star2GoodFoodRate", 50.0f, 408, "星2ウマイ食材占有率(%)"},
        {"Star3GoodFoodRate", 80.0f, 409, "星3ウマイ食材占有率(%)"},
        {"Star0GameOver", false, 410, "星0でゲームオーバー"},
        {"EnableGetFoodAnim", false, 411, "食材入手時アニメーション"},
        {"EnableJumpFoodAnim", false, 412, "ジャンプ時食材アニメーション"},
        {"EnablePoop", true, 413, "うんち使用可能"},
        {"ReplacePoopFood", 17, 414, "うんち差し替え食材ID"},
        {"EnableBadFood", true, 415, "マズイ食材使用可能"},
        {"ReplaceBadFood", 17, 416, "マズイ差し替え食材ID"},
        {"EnableMysteriousBonus", true, 417, "ミステリアスボーナス有効"},
        {"MysteriousFastRate", 34, 418, "ミステリアスボーナス:前半の上昇率"},
        {"MysteriousLatterRate", 23, 419, "ミステリアスボーナス:後半の上昇率"},
        {"MysteriousLatterRateNum", 6, 420, "ミステリアスボーナス:後半上昇率になる獲得個数"},
        {"MysteriousOrderBank", 0, 421, "ミステリアスボーナス:開放順バンク"},
        {"SkinPriceBank", 1, 422, "スキン価格テーブルバンク"},
        {"HapticPatternBank", 1, 423, "振動パターンバンク"},
        {"EnableGoalFaceSkin", false, 424, "ゴール顔スキン有効"},
        {"GoalFaceSkinBank", 0, 425, "ゴール顔スキンバンク"},
        {"EnableRouletteBonus", true, 430, "ルーレットボーナス有効"},
        {"RouletteAppearTime", 1.5f, 431, "ルーレットのUIが表示されるまでの時間"},
        {"RouletteSpeed", 1.5f, 432, "ルーレットの速度"},
        {"RouletteNumCenter", 5, 433, "ルーレットの大当たり倍率"},
        {"RouletteNumSemiCenter", 3, 434, "ルーレットの当たり倍率"},
        {"RouletteNumEdge", 2, 435, "ルーレットのハズレ倍率"},
        {"RouletteRangeCenter", 0.2f, 436, "ルーレットの大当たり範囲"},
        {"RouletteRangeSemiCenter", 0.4f, 437, "ルーレットの当たり範囲"},
        {"EnableProdDebug", false, 900, ""},
    };
    return rows;
}

// The value of a key read in the kind of its default.
Value ReadInItsKind(Config config, const Value& kindOf, std::optional<Mode> mode = {}) {
    // The sample serves only for its type: T picks the GetValue instantiation, and the result is
    // wrapped in a Value again so that comparing it also checks the kind.
    return std::visit(
        [&](const auto& sample) -> Value {
            using T = std::decay_t<decltype(sample)>;
            return ConfigData::GetValue<T>(config, mode);
        },
        kindOf);
}

class ConfigDataTest : public DataTestEnvironment {};

TEST_F(ConfigDataTest, EveryTuningKeyDeclaresTheTablesDefaultPriorityAndName) {
    const auto& table = TuningTable();
    // The sizes are asserted, not just expected, because the loop below indexes by table row.
    ASSERT_EQ(kConfigCount, static_cast<int>(table.size()));
    const std::vector<std::string> keys = ConfigData::GetConfigKeys();
    const std::vector<Config> configs = ConfigData::GetConfigs();
    const auto defaults = ConfigData::GetDefaults();
    ASSERT_EQ(keys.size(), table.size());
    ASSERT_EQ(defaults.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const KeyRow& row = table[i];
        SCOPED_TRACE(row.name);
        // Key numbers must run from 0 without gaps, in table order.
        EXPECT_EQ(static_cast<size_t>(configs[i]), i);
        EXPECT_EQ(keys[i], row.name);
        // Variant equality checks the kind as well as the value.
        EXPECT_EQ(DefaultValueAttribute::GetDefaultValue(configs[i]), row.defaultValue);
        EXPECT_EQ(defaults.at(row.name), row.defaultValue);
        EXPECT_EQ(DefaultValueAttribute::GetSortPriority(configs[i]), row.sortPriority);
        EXPECT_EQ(DefaultValueAttribute::GetDisplayName(configs[i]), row.displayName);
    }

    // With an empty store the started component answers with the same defaults.
    ConfigData* config = StartConfig();
    // Starting the component is what makes it the instance the static reads use.
    ASSERT_EQ(ConfigData::Instance(), config);
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        EXPECT_EQ(ReadInItsKind(configs[i], table[i].defaultValue), table[i].defaultValue);
    }
    EXPECT_EQ(ConfigData::GetValue<int>(Config::AdInterval), 7);
    EXPECT_EQ(ConfigData::GetValue<std::string>(Config::NotificationTime), "19:00");
    EXPECT_EQ(ConfigData::GetValue<float>(Config::RouletteRangeCenter), 0.2f);
}

TEST_F(ConfigDataTest, BeforeTheComponentExistsReadsWarnAndGiveTheDefault) {
    sw::LogCapture log;
    ASSERT_EQ(ConfigData::Instance(), nullptr);
    EXPECT_EQ(ConfigData::GetValue<int>(Config::AdInterval), 7);
    EXPECT_EQ(ConfigData::GetValue<std::string>(Config::NotificationTime), "19:00");
    EXPECT_EQ(ConfigData::GetValue<bool>(Config::EnablePoop), true);
    // One warning for each of the three reads above: a read without the component is answered but
    // never silent.
    EXPECT_EQ(log.Count(sw::LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains(sw::LogLevel::Warning, "Config Data not initialized."));

    // Mode reads Local; writes and local values without a component change nothing.
    EXPECT_EQ(ConfigData::Mode(), Mode::Local);
    int modesHeard = 0;
    sw::Disposable sub = ConfigData::ChangeConfigMode().Subscribe([&](Mode) { ++modesHeard; });
    // Without a component the mode change is dropped: Mode() stays Local and subscribers hear
    // nothing.
    ConfigData::SetMode(Mode::Remote);
    EXPECT_EQ(ConfigData::Mode(), Mode::Local);
    ConfigData::SetLocalValue(Config::AdInterval, 9);
    EXPECT_EQ(modesHeard, 0);
    EXPECT_FALSE(store().HasKey("AdInterval"));
}

TEST_F(ConfigDataTest, StoredOverridesAreReadInEachKindAtStart) {
    // Bools are stored as ints, and any nonzero number counts as true, so 2 reads as true and 0
    // overrides a default of true.
    store().SetInt("EnablePoop", 2);
    store().SetInt("is_rock_body_shake", 0);
    store().SetInt("AdInterval", 12);
    store().SetFloat("PlayerSpeedZ", 8.5f);
    store().SetString("NotificationTime", "08:30");
    store().SetString("StageOrderBank", "not an int");  // another kind: the default
    // Capturing begins just before the start so that the counts below cover only what loading
    // logs.
    sw::LogCapture log;
    StartConfig();
    EXPECT_TRUE(ConfigData::GetValue<bool>(Config::EnablePoop));
    EXPECT_FALSE(ConfigData::GetValue<bool>(Config::is_rock_body_shake));
    EXPECT_EQ(ConfigData::GetValue<int>(Config::AdInterval), 12);
    EXPECT_EQ(ConfigData::GetValue<float>(Config::PlayerSpeedZ), 8.5f);
    EXPECT_EQ(ConfigData::GetValue<std::string>(Config::NotificationTime), "08:30");
    EXPECT_EQ(ConfigData::GetValue<int>(Config::StageOrderBank), 34);
    // One line per key with the value read.
    EXPECT_EQ(log.Count(sw::LogLevel::Info), static_cast<size_t>(kConfigCount));
    EXPECT_TRUE(log.Contains(sw::LogLevel::Info, "PlayerSpeedZ : 8.5"));
    EXPECT_TRUE(log.Contains(sw::LogLevel::Info, "EnablePoop : True"));
    // The override of the wrong kind falls back to 34 without a warning.
    EXPECT_EQ(log.Count(sw::LogLevel::Warning), 0u);
}

TEST_F(ConfigDataTest, SetLocalValueStoresFlushesPublishesAndSurvivesARestart) {
    StartConfig();
    std::vector<Config> heard;
    sw::Disposable sub =
        ConfigData::UpdateConfig().Subscribe([&](Config c) { heard.push_back(c); });
    // The argument is a double while the key holds a float. It must be converted to the key's kind
    // before it is stored, or the float read below would not find it.
    ConfigData::SetLocalValue(Config::PlayerSpeedZ, 8.5);
    EXPECT_EQ(heard, std::vector<Config>{Config::PlayerSpeedZ});
    EXPECT_EQ(store().GetFloat("PlayerSpeedZ"), 8.5f);
    // Nothing is left unsaved, so the edit is flushed at once and does not depend on a later save.
    EXPECT_FALSE(store().hasUnsavedChanges());
    EXPECT_EQ(ConfigData::GetValue<float>(Config::PlayerSpeedZ), 8.5f);

    ConfigData::SetLocalValue(Config::EnablePoop, false);
    ConfigData::SetLocalValue(Config::NotificationTime, "07:15");
    // The fallback of -1 tells a stored false, which is 0, from a missing key.
    EXPECT_EQ(store().GetInt("EnablePoop", -1), 0);
    EXPECT_EQ(store().GetString("NotificationTime"), "07:15");

    // After the restart a new component has to rebuild the values from the store alone.
    Restart();
    StartConfig();
    EXPECT_EQ(ConfigData::GetValue<float>(Config::PlayerSpeedZ), 8.5f);
    EXPECT_FALSE(ConfigData::GetValue<bool>(Config::EnablePoop));
    EXPECT_EQ(ConfigData::GetValue<std::string>(Config::NotificationTime), "07:15");
}

TEST_F(ConfigDataTest, TheModeChoosesTheLayer) {
    StartConfig();
    // Local now holds 9 while the declared default is 7, so the number read shows which layer
    // answered.
    ConfigData::SetLocalValue(Config::AdInterval, 9);
    std::vector<Mode> heard;
    sw::Disposable sub =
        ConfigData::ChangeConfigMode().Subscribe([&](Mode m) { heard.push_back(m); });

    ConfigData::SetMode(Mode::Remote);
    EXPECT_EQ(ConfigData::Mode(), Mode::Remote);
    // No remote value ever arrives: Remote reads answer with the declared default.
    EXPECT_EQ(ConfigData::GetValue<int>(Config::AdInterval), 7);
    // A mode passed to the read overrides the current one for that call only.
    EXPECT_EQ(ConfigData::GetValue<int>(Config::AdInterval, Mode::Local), 9);
    // Even after a remote value is set, here an empty one, the Remote read still gives the
    // default.
    ConfigData::SetRemoteValue(Config::AdInterval, ConfigData::ConfigValue{});
    EXPECT_EQ(ConfigData::GetValue<int>(Config::AdInterval), 7);
    // A mode value outside the two reads the default.
    EXPECT_EQ(ConfigData::GetValue<int>(Config::AdInterval, static_cast<Mode>(5)), 7);

    // Back to Local from the panel: values edited in the store meanwhile are reloaded.
    store().SetInt("AdInterval", 11);
    const uint64_t revision = panel.valuesRevision();
    ConfigData::ChangeModeFromDebugPanel(Mode::Local);
    EXPECT_EQ(ConfigData::GetValue<int>(Config::AdInterval), 11);
    // The revision must grow with the reload, since the panel's values changed without an edit
    // made through it.
    EXPECT_GT(panel.valuesRevision(), revision);
    // Changes made by SetMode() and from the panel are both announced, in order.
    EXPECT_EQ(heard, (std::vector<Mode>{Mode::Remote, Mode::Local}));

    // Copying remote values keeps local overrides: there are no remote values.
    ConfigData::CopyRemoteToLocal();
    EXPECT_EQ(ConfigData::GetValue<int>(Config::AdInterval), 11);
    EXPECT_EQ(store().GetInt("AdInterval"), 11);
}

TEST_F(ConfigDataTest, EveryKeyIsAPanelOptionInSortOrderAndRemoteModeIgnoresEdits) {
    StartConfig();
    const auto options = panel.OptionsIn(ConfigData::Data::kDebugCategory);
    const auto& table = TuningTable();
    ASSERT_EQ(options.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        // Keys without a display name are listed under their own name, so AdInterval keeps its
        // name while PlayerSpeedZ appears under its Japanese label.
        const std::string label = *table[i].displayName ? table[i].displayName : table[i].name;
        EXPECT_EQ(options[i]->info.label, label);
        EXPECT_EQ(options[i]->info.sortOrder, table[i].sortPriority);
        // The option's kind is compared with the variant's index, so the panel's kinds and the
        // alternatives of Value must stay in the same order.
        EXPECT_EQ(static_cast<size_t>(options[i]->kind()), table[i].defaultValue.index());
        EXPECT_FALSE(options[i]->readOnly());
    }

    const sw::DebugOption* speed = panel.Find(ConfigData::Data::kDebugCategory, "前進速度");
    const sw::DebugOption* interval = panel.Find(ConfigData::Data::kDebugCategory, "AdInterval");
    ASSERT_TRUE(speed && interval);
    EXPECT_EQ(speed->Get<float>(), 6.0f);
    // An edit through the panel takes the same path as a local edit: it reaches the store and the
    // option reads it back.
    ASSERT_TRUE(panel.Set<float>(speed->token, 9.25f));
    EXPECT_EQ(store().GetFloat("PlayerSpeedZ"), 9.25f);
    EXPECT_EQ(speed->Get<float>(), 9.25f);

    ConfigData::SetMode(Mode::Remote);
    int updates = 0;
    sw::Disposable sub = ConfigData::UpdateConfig().Subscribe([&](Config) { ++updates; });
    // In Remote mode the panel still accepts the call and returns true, but the edit is discarded:
    // no update is announced, no key is created and the speed stays 9.25.
    ASSERT_TRUE(panel.Set<int>(interval->token, 99));
    ASSERT_TRUE(panel.Set<float>(speed->token, 1.0f));
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(store().HasKey("AdInterval"));
    EXPECT_EQ(store().GetFloat("PlayerSpeedZ"), 9.25f);
    // Reading Local explicitly shows that the 99 was not kept in memory either.
    EXPECT_EQ(ConfigData::GetValue<int>(Config::AdInterval, Mode::Local), 7);
}

TEST_F(ConfigDataTest, DestroyingTheComponentTakesItsOptionsAndInstanceAway) {
    ConfigData* config = StartConfig();
    ASSERT_EQ(panel.OptionsIn(ConfigData::Data::kDebugCategory).size(),
              static_cast<size_t>(kConfigCount));
    // Destruction is immediate, so the instance and the options must be gone by the next line
    // without a frame in between.
    sw::DestroyImmediate(config->gameObject());
    EXPECT_EQ(ConfigData::Instance(), nullptr);
    EXPECT_TRUE(panel.OptionsIn(ConfigData::Data::kDebugCategory).empty());
    sw::LogCapture log;
    // Reads return to the state before any start: the default plus a warning.
    EXPECT_EQ(ConfigData::GetValue<int>(Config::AdInterval), 7);
    EXPECT_TRUE(log.Contains(sw::LogLevel::Warning, "Config Data not initialized."));
}

TEST_F(ConfigDataTest, AValueThatNamesNoKeyHasNoMetadata) {
    // Keys run from 0 to kConfigCount - 1, so the count itself is the first number that names no
    // key. With 41 keys that is 41, the number in the warning below.
    const Config unknown = static_cast<Config>(kConfigCount);
    EXPECT_FALSE(DefaultValueAttribute::GetDefaultValue(unknown).has_value());
    // The typed read cannot report a missing default, so it gives the type's zero value, while the
    // untyped one returns an empty optional.
    EXPECT_EQ(DefaultValueAttribute::GetDefaultValue<int>(unknown), 0);
    EXPECT_EQ(DefaultValueAttribute::GetSortPriority(unknown), 0);
    EXPECT_EQ(DefaultValueAttribute::GetDisplayName(unknown), "");
    try {
        ConfigData::Data entry(unknown);
        // Reached only if the constructor does not throw.
        ADD_FAILURE() << "an entry without a default was built";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "The type of the default value is an unsupported type.");
    }

    StartConfig();
    sw::LogCapture log;
    // The component is running now, so the warning is about this one entry and carries its number
    // in place of a name.
    EXPECT_EQ(ConfigData::GetValue<int>(unknown), 0);
    EXPECT_TRUE(log.Contains(sw::LogLevel::Warning, "Config Data<41> not initialized."));
    ConfigData::SetLocalValue(unknown, 3);
    EXPECT_FALSE(store().HasKey("41"));
}

TEST(ValueConversion, ConvertsBetweenTheFourKinds) {
    using VC = ValueConversion;
    // Numbers become true when nonzero, and text may have spaces around it. Bools print as "True"
    // and "False", and floats print in short form, so 6.0f gives "6".
    EXPECT_EQ(VC::To<bool>(VC::Value(2)), true);
    EXPECT_EQ(VC::To<int>(VC::Value(true)), 1);
    EXPECT_EQ(VC::To<int>(VC::Value(2.5f)), 2);  // halves round to even
    EXPECT_EQ(VC::To<int>(VC::Value(3.5f)), 4);
    EXPECT_EQ(VC::To<float>(VC::Value(std::string(" 8.5 "))), 8.5f);
    EXPECT_EQ(VC::To<bool>(VC::Value(std::string("true"))), true);
    EXPECT_EQ(VC::To<std::string>(VC::Value(false)), "False");
    EXPECT_EQ(VC::To<std::string>(VC::Value(0.2f)), "0.2");
    EXPECT_EQ(VC::To<std::string>(VC::Value(6.0f)), "6");
    sw::LogCapture log;
    // Text must be a number as a whole: the leading 12 is not salvaged, and the failure gives 0
    // with an error.
    EXPECT_EQ(VC::To<int>(VC::Value(std::string("12x"))), 0);
    EXPECT_TRUE(
        log.Contains(sw::LogLevel::Error, "Cannot read \"12x\" as int; using its zero value"));
}

}  // namespace

namespace {

class ConfigRangeTest : public DataTestEnvironment {};

// A stored override the game cannot be played with is logged and read as the default; an
// edit outside the range is not stored.
TEST_F(ConfigRangeTest, OverridesOutsideTheirMeaningReadAsTheDefault) {
    // Stored is what the preference store holds, and read is what the game must get: the key's
    // default if the stored value is out of range.
    struct Case {
        Config key;
        float stored;
        float read;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Zero, negative, NaN and huge speeds all fall back to 6, while 8.5 is the control row that
    // must pass through unchanged. The other rows break an upper or lower limit of their own key.
    const Case floats[] = {
        {Config::PlayerSpeedZ, 0.0f, 6.0f},         {Config::PlayerSpeedZ, -6.0f, 6.0f},
        {Config::PlayerSpeedZ, nan, 6.0f},          {Config::PlayerSpeedZ, 1e30f, 6.0f},
        {Config::PlayerSpeedZ, 8.5f, 8.5f},         {Config::RouletteAppearTime, 1e9f, 1.5f},
        {Config::Star3GoodFoodRate, 150.0f, 80.0f}, {Config::RouletteRangeCenter, -0.2f, 0.2f},
    };
    for (const Case& c : floats) {
        SCOPED_TRACE(DefaultValueAttribute::KeyText(c.key) + " " + std::to_string(c.stored));
        store().SetFloat(DefaultValueAttribute::KeyText(c.key), c.stored);
        sw::LogCapture log;
        ConfigData* config = StartConfig();
        EXPECT_EQ(ConfigData::GetValue<float>(c.key), c.read);
        // A warning is expected exactly when the value was replaced. This holds for NaN as well,
        // as it compares unequal to everything. The search includes the key's name because bad
        // values from earlier rows stay in the store and can log warnings of their own.
        EXPECT_EQ(log.ContainsSubstring(sw::LogLevel::Warning,
                                        "Tuning value " + DefaultValueAttribute::KeyText(c.key)),
                  c.read != c.stored);
        // The component is removed after each row so that the next start reads the store afresh.
        sw::DestroyImmediate(config->gameObject());
    }
    const std::pair<Config, int> ints[] = {
        {Config::MysteriousFastRate, 1000}, {Config::MysteriousLatterRate, -5},
        {Config::Star0BadFoodNum, 0},       {Config::RouletteNumCenter, 0},
        {Config::ReplacePoopFood, 99},
    };
    for (const auto& [key, stored] : ints) {
        SCOPED_TRACE(DefaultValueAttribute::KeyText(key));
        store().SetInt(DefaultValueAttribute::KeyText(key), stored);
        StartConfig();
        // The expected number is taken from the key's declared default, so these rows need no
        // column for it.
        EXPECT_EQ(ConfigData::GetValue<int>(key), DefaultValueAttribute::GetDefaultValue<int>(key));
    }

    store().SetFloat("PlayerSpeedZ", 7.0f);
    StartConfig();
    // The refused edit leaves the two places different: the live value reads as the default 6,
    // while the store keeps the earlier 7.
    ConfigData::SetLocalValue(Config::PlayerSpeedZ, nan);
    EXPECT_EQ(ConfigData::GetValue<float>(Config::PlayerSpeedZ), 6.0f);
    EXPECT_EQ(store().GetFloat("PlayerSpeedZ"), 7.0f);
}

}  // namespace
