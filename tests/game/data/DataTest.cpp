/*
 * Tests the player's saved data from two sides: the typed accessors that the game calls and the
 * raw preference store beneath them, so both the value a caller gets and the form in which it is
 * kept are pinned down. A test writes on one side and reads on the other, and calls Restart()
 * where a value has to survive the store being reopened from its file. The first fixture covers
 * defaults, storage forms, refused kinds, the JSON records and the language; the second covers
 * stored numbers that are out of range or of another kind.
 */
#include <gtest/gtest.h>

#include <any>
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataTestEnvironment.h"
#include "data/Data.h"
#include "data/DataType.h"
#include "data/PlayData.h"
#include "data/StaticValues.h"
#include "engine/core/Log.h"

namespace {

class DataTest : public DataTestEnvironment {};

TEST_F(DataTest, AFirstStartReadsTheDeclaredDefaultsAndWritesNothing) {
    EXPECT_EQ(Data::CurrentLevel(), 1);
    EXPECT_EQ(Data::Coin(), 0);
    EXPECT_TRUE(Data::IsSoundOn());
    EXPECT_TRUE(Data::IsVibrationOn());
    EXPECT_EQ(Data::SelectSkin(), "BREAD_01");
    EXPECT_EQ(Data::SelectFace(), "FACE_01");
    // A first start owns one skin. This differs from a newly built SkinData, whose list also has
    // FACE_01, as OwnedSkinsAreOneJsonText shows.
    EXPECT_EQ(Data::Skin().HaveSkin, std::vector<std::string>{"BREAD_01"});
    EXPECT_EQ(Data::MysteriousPercent(), 0);
    EXPECT_EQ(Data::Seed(), "0");
    // Japanese comes from the device language that the environment sets, not from the save data:
    // the stored choice still reads as -1 below.
    EXPECT_EQ(StaticValues::CurrentLanguage(), sw::SystemLanguage::Japanese);
    EXPECT_FALSE(Data::GetValue<bool>(DataType::GdprAnalyticsSupport));
    EXPECT_FALSE(Data::GetValue<bool>(DataType::GdprAdvertising));
    EXPECT_EQ(Data::GetValue<int>(DataType::GdprCheckState), 0);
    EXPECT_EQ(Data::GetValue<int>(DataType::CurrentLanguage), -1);
    EXPECT_TRUE(StaticValues::PlayData().details.empty());
    for (const char* key : {"CurrentLevel", "HaveSkin", "Seed", "HCG.PlayData"})
        EXPECT_FALSE(store().HasKey(key)) << key;
    // Catches a getter that writes a key other than the four looked up above.
    EXPECT_FALSE(store().hasUnsavedChanges());
}

TEST_F(DataTest, EachKindIsStoredInItsFormAndFlushedAtOnce) {
    Data::SetIsSoundOn(false);
    // The fallback of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(store().GetInt("IsSoundOn", -1), 0);
    EXPECT_FALSE(store().hasUnsavedChanges());
    // Written past the accessor: a stored 5 reads as true, so the flag is not compared with
    // exactly 1.
    store().SetInt("IsSoundOn", 5);
    EXPECT_TRUE(Data::IsSoundOn());

    Data::SetCoin(120);
    Data::SetCurrentLevel(7);
    Data::SetMysteriousPercent(68);
    Data::SetSeed("-123456");
    Data::SetSelectSkin("BREAD_05");
    Data::SetSelectFace("FACE_03");
    Data::SetIsVibrationOn(false);
    // One check after seven setters is enough to show that none of their writes is still pending.
    EXPECT_FALSE(store().hasUnsavedChanges());
    EXPECT_EQ(store().GetInt("Coin"), 120);
    EXPECT_EQ(store().GetInt("CurrentLevel"), 7);
    EXPECT_EQ(store().GetInt("MysteriousPercent"), 68);
    EXPECT_EQ(store().GetString("Seed"), "-123456");
    EXPECT_EQ(store().GetString("SelectSkin"), "BREAD_05");
    EXPECT_EQ(store().GetString("SelectFace"), "FACE_03");
    EXPECT_EQ(store().GetInt("IsVibrationOn", -1), 0);

    // The boxed form takes the same four kinds; a float goes to the store as a float.
    Data::SetValue(DataType::GdprCheckState, std::any(2));
    Data::SetValue(DataType::GdprAdvertising, std::any(true));
    Data::SetValue(DataType::SelectFace, std::any(std::string("FACE_02")));
    // The kind follows the value passed, not the key: MysteriousPercent held the int 68 until now,
    // and 12.5 is neither refused nor cut to 12.
    Data::SetValue(DataType::MysteriousPercent, 12.5f);
    EXPECT_EQ(store().GetInt("GdprCheckState"), 2);
    EXPECT_EQ(store().GetInt("GdprAdvertising"), 1);
    EXPECT_EQ(Data::SelectFace(), "FACE_02");
    EXPECT_EQ(store().GetFloat("MysteriousPercent"), 12.5f);

    // From here the values come out of the file, which shows that the setters reached it.
    Restart();
    EXPECT_EQ(Data::Coin(), 120);
    EXPECT_EQ(Data::CurrentLevel(), 7);
    EXPECT_EQ(Data::Seed(), "-123456");
    EXPECT_FALSE(Data::IsVibrationOn());
}

TEST_F(DataTest, UnsupportedKindsFailWithTheirMessages) {
    struct Case {
        const char* what;
        std::any value;
    };
    // std::any matches on the exact type, so 2.5 stays a double and 5L a long; neither is narrowed
    // to the float or int that would be accepted.
    for (const Case& c :
         {Case{"empty", std::any()}, Case{"double", std::any(2.5)}, Case{"long", std::any(5L)}}) {
        try {
            Data::SetValue(DataType::Coin, c.value);
            // Reached only when SetValue returns normally. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << c.what << " was stored";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "The type of the value is an unsupported type.") << c.what;
        }
    }
    // A std::string cannot be built from a null pointer, so the null has to be refused before any
    // such conversion.
    EXPECT_THROW(Data::SetValue(DataType::Coin, static_cast<const char*>(nullptr)),
                 std::invalid_argument);
    // None of the four refused writes left a key behind, not even one with a default value.
    EXPECT_FALSE(store().HasKey("Coin"));

    try {
        // The enum value 13 has no default. Since std::invalid_argument is itself a
        // std::logic_error, the message check is what tells this failure from the one above.
        Data::GetValue<int>(static_cast<DataType>(13));
        ADD_FAILURE() << "a key without a default was read";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "The type of the default is an unsupported type.");
    }
}

TEST_F(DataTest, OwnedSkinsAreOneJsonText) {
    Data::SkinData fresh;
    EXPECT_EQ(fresh.HaveSkin, (std::vector<std::string>{"BREAD_01", "FACE_01"}));
    Data::SetSkin(fresh);
    EXPECT_EQ(store().GetString("HaveSkin"), R"({"HaveSkin":["BREAD_01","FACE_01"]})");

    std::vector<std::string> reported;
    // The reporter is a static member and the lambda refers to the local vector, so it has to be
    // cleared before the vector goes out of scope.
    Data::SkinData::UnlockAchievementReporter = [&](const std::string& id) {
        reported.push_back(id);
    };
    Data::SkinData skin = Data::Skin();
    // No SetSkin follows: UnlockSkin stores the longer list itself. It also reports "skin_open" on
    // each call, whichever skin is named.
    skin.UnlockSkin("BREAD_07");
    skin.UnlockSkin("BREAD_07");  // not de-duplicated
    Data::SkinData::UnlockAchievementReporter = nullptr;
    EXPECT_EQ(reported, (std::vector<std::string>{"skin_open", "skin_open"}));
    EXPECT_EQ(store().GetString("HaveSkin"),
              R"({"HaveSkin":["BREAD_01","FACE_01","BREAD_07","BREAD_07"]})");
    EXPECT_FALSE(store().hasUnsavedChanges());

    // Load replaces the whole list.
    Data::SkinData other;
    other.HaveSkin = {"X"};
    other.Load();
    EXPECT_EQ(other.HaveSkin, Data::Skin().HaveSkin);
}

TEST_F(DataTest, PlayCountersGoFromZeroToOne) {
    // An empty text under the key counts as no records and logs no error.
    store().SetString(PlayData::kKey, "");
    sw::LogCapture log;
    PlayData data = StaticValues::PlayData();
    EXPECT_TRUE(data.details.empty());
    EXPECT_EQ(log.Count(sw::LogLevel::Error), 0u);

    data.details.push_back(PlayDataDetail{3});
    EXPECT_EQ(data.details[0].PlayCount, 0);
    ++data.details[0].PlayCount;
    data.details.push_back(PlayDataDetail{4, 2});
    // The counters were changed in a local copy; this call writes the whole list back as one JSON
    // text.
    StaticValues::SetPlayData(data);
    EXPECT_EQ(store().GetString("HCG.PlayData"),
              R"({"details":[{"Level":3,"PlayCount":1},{"Level":4,"PlayCount":2}]})");
    EXPECT_FALSE(store().hasUnsavedChanges());

    Restart();
    const PlayData read = StaticValues::PlayData();
    ASSERT_EQ(read.details.size(), 2u);
    EXPECT_EQ(read.details[0].Level, 3);
    EXPECT_EQ(read.details[0].PlayCount, 1);
    EXPECT_EQ(read.details[1].PlayCount, 2);
}

TEST_F(DataTest, LanguageFollowsTheDeviceUntilOneIsChosen) {
    EXPECT_EQ(StaticValues::CurrentLanguage(), sw::SystemLanguage::Japanese);
    // With no stored choice the device is asked on each read, so the change to French shows at
    // once.
    device().SetLanguage(sw::SystemLanguage::French);
    EXPECT_EQ(StaticValues::CurrentLanguage(), sw::SystemLanguage::French);

    StaticValues::SetCurrentLanguage(sw::SystemLanguage::German);
    EXPECT_EQ(store().GetInt("CurrentLanguage"), static_cast<int>(sw::SystemLanguage::German));
    device().SetLanguage(sw::SystemLanguage::Korean);
    EXPECT_EQ(StaticValues::CurrentLanguage(), sw::SystemLanguage::German);
}

}  // namespace

namespace {

class DataRangeTest : public DataTestEnvironment {};

// A stored number outside what it means (a level below 1, a negative balance, a gauge beyond
// 0..100) is logged and read clamped; arithmetic on the counters saturates.
TEST_F(DataRangeTest, StoredNumbersOutsideTheirMeaningAreReadClamped) {
    struct Case {
        const char* key;
        int stored;
        int read;
    };
    const Case cases[] = {
        {"CurrentLevel", 0, 1},
        {"CurrentLevel", -1, 1},
        {"CurrentLevel", INT_MIN, 1},
        {"CurrentLevel", 1000000, 1000000},
        {"CurrentLevel", INT_MAX, INT_MAX},
        {"Coin", -5, 0},
        {"Coin", INT_MAX, INT_MAX},
        {"MysteriousPercent", -50, 0},
        {"MysteriousPercent", 100000, 100},
        {"MysteriousPercent", INT_MAX, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        store().SetInt(c.key, c.stored);
        // Created after the write and anew for each case, so it counts only what this one read
        // logs.
        sw::LogCapture log;
        const std::string key = c.key;
        const int read = key == "CurrentLevel" ? Data::CurrentLevel()
                         : key == "Coin"       ? Data::Coin()
                                               : Data::MysteriousPercent();
        EXPECT_EQ(read, c.read);
        // A clamped read warns exactly once: -5 coins read as 0 give one warning, while level
        // 1000000 passes unchanged and gives none.
        EXPECT_EQ(log.Count(sw::LogLevel::Warning), c.read == c.stored ? 0u : 1u);
    }
    // INT_MAX + 1 would overflow a signed int, which is undefined behaviour, so the sum has to
    // stop at the limit.
    EXPECT_EQ(Data::NextLevel(INT_MAX), INT_MAX);
    EXPECT_EQ(Data::NextLevel(41), 42);
    EXPECT_EQ(Data::SaturatingAdd(INT_MAX, 34), INT_MAX);
    EXPECT_EQ(Data::SaturatingAdd(INT_MIN, -1), INT_MIN);
}

// A number stored with the wrong kind (edited by hand, another build) keeps its value.
TEST_F(DataRangeTest, ANumberStoredAsTextOrRealKeepsThePlayersValue) {
    store().SetString("Coin", "360");
    store().SetFloat("CurrentLevel", 20.0f);
    EXPECT_EQ(Data::Coin(), 360);
    EXPECT_EQ(Data::CurrentLevel(), 20);
    // The text 360 takes part in arithmetic as a number: 360 + 40 is stored and read back as 400
    // after the restart.
    Data::SetCoin(Data::Coin() + 40);
    Restart();
    EXPECT_EQ(Data::Coin(), 400);
    EXPECT_FALSE(store().HasKey("Coin.corrupt")) << "360 read as the number it is";
}

}  // namespace
