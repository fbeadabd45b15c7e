/*
 * Feeds broken texts into the three saved text records and checks that the game starts as if the
 * record were absent, without losing the stored text. Each case stores one bad record beside good
 * values, reads like a start, then lets the game write that record again. Reading must only log an
 * error; the later write must move the old text to a backup key and store a readable record. A
 * second test checks that overwriting readable records leaves no backup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataTestEnvironment.h"
#include "data/AppData.h"
#include "data/Data.h"
#include "data/PlayData.h"
#include "data/SaveRecordText.h"
#include "data/StaticValues.h"
#include "engine/core/Log.h"

namespace {

class SaveRecordTextTest : public DataTestEnvironment {
protected:
    // What a start reads of the save.
    void ReadLikeAStart() {
        // Results go into members that each call overwrites, so the same reads can be repeated
        // after the record is rewritten.
        skins = Data::Skin().HaveSkin;
        playDetails = StaticValues::PlayData().details.size();
        stones = AppData::Instance().stoneNum.str();
        level = Data::CurrentLevel();
        coins = Data::Coin();
    }

    std::vector<std::string> skins;
    size_t playDetails = 0;
    std::string stones;
    int level = 0;
    int coins = 0;
};

// Builds the full error text expected for a key; a change of wording in the game's message has to
// be repeated here.
std::string Unreadable(const std::string& key) {
    return "Save data \"" + key +
           "\" is not readable; it reads as no data and stays stored until the game saves it "
           "again";
}

TEST_F(SaveRecordTextTest, AnUnreadableRecordReadsAsNoDataAndIsKeptUntilRewritten) {
    struct Case {
        const char* key;
        const char* text;
    };
    // Mixes text that is not JSON with valid JSON of the wrong shape: a string in place of a list,
    // a number among skin ids, a quoted level, an array in place of an object. The play count
    // 9999999999 is a valid number but exceeds the 32-bit int maximum of 2147483647.
    const Case cases[] = {
        {"HaveSkin", R"({"HaveSkin":["BREAD_01","BREAD_0)"},
        {"HaveSkin", R"({"HaveSkin":"BREAD_01"})"},
        {"HaveSkin", R"({"HaveSkin":["BREAD_01",7]})"},
        {"HCG.PlayData", "not json at all"},
        {"HCG.PlayData", R"({"details":[{"Level":"3","PlayCount":1}]})"},
        {"HCG.PlayData", R"({"details":[{"Level":3,"PlayCount":9999999999}]})"},
        {"AppData", R"({"id":"x","volume":)"},
        {"AppData", R"({"id":"x","str_stoneNum":"12x"})"},
        {"AppData", R"([1,2,3])"},
        {"AppData", "\xff\xfe{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        // Also removes the backup left by the previous case; several cases share a key, and the
        // check for no backup after reading would fail on it.
        store().DeleteAll();
        store().SetString(c.key, c.text);
        store().SetInt("CurrentLevel", 12);
        store().SetInt("Coin", 340);
        store().SetString("SelectSkin", "BREAD_03");
        // Leaves no pending changes, so an unsaved change found after reading can only come from
        // the reading itself.
        ASSERT_TRUE(store().Save());
        // AppData is held in memory between cases; without the reset, Instance() would not read
        // this case's text.
        AppData::ResetInstance();

        sw::LogCapture log;
        ReadLikeAStart();
        EXPECT_TRUE(log.Contains(sw::LogLevel::Error, Unreadable(c.key)));
        // Exactly one error: the two other text records are absent, and an absent record must not
        // be reported.
        EXPECT_EQ(log.Count(sw::LogLevel::Error), 1u);
        // These three are the values of a save without data, whichever record is broken. The
        // level, the coins and the selected skin have their own keys and must keep what was
        // stored.
        EXPECT_EQ(skins, std::vector<std::string>{"BREAD_01"});
        EXPECT_EQ(playDetails, 0u);
        EXPECT_EQ(stones, "999");
        EXPECT_EQ(level, 12);
        EXPECT_EQ(coins, 340);
        EXPECT_EQ(Data::SelectSkin(), "BREAD_03");
        // Reading wrote nothing.
        EXPECT_EQ(store().GetString(c.key), c.text);
        EXPECT_FALSE(store().HasKey(SaveRecordText::BackupKey(c.key)));
        EXPECT_FALSE(store().hasUnsavedChanges());

        // The game's next write of that record keeps the old text aside.
        const std::string key = c.key;
        // Each record is rewritten through the game's own call for it, since that path has to make
        // the backup.
        if (key == "HaveSkin")
            Data::Skin().UnlockSkin("BREAD_02");
        else if (key == "HCG.PlayData")
            StaticValues::SetPlayData(PlayData{{PlayDataDetail{1, 1}}});
        else
            AppData::Instance().SaveData();
        // The backup must equal the old text exactly, under a key such as HaveSkin.corrupt.
        EXPECT_EQ(store().GetString(SaveRecordText::BackupKey(c.key)), c.text);
        EXPECT_TRUE(log.Contains(sw::LogLevel::Warning,
                                 "Save data \"" + key +
                                     "\" was not readable; its old text is kept under \"" + key +
                                     ".corrupt\""));
        // The write must have saved both the new record and the backup, with no separate Save()
        // call here.
        EXPECT_FALSE(store().hasUnsavedChanges());
        // Drops the earlier errors, so the count below covers only the second read, which must
        // find the new text readable.
        log.Clear();
        ReadLikeAStart();
        EXPECT_EQ(log.Count(sw::LogLevel::Error), 0u);
        EXPECT_EQ(store().GetInt("Coin"), 340);
    }
}

// Each record is written twice because the second write is the one sure to replace a stored,
// readable text.
TEST_F(SaveRecordTextTest, AReadableRecordIsOverwrittenWithoutABackup) {
    Data::Skin().UnlockSkin("BREAD_02");
    Data::Skin().UnlockSkin("BREAD_03");
    StaticValues::SetPlayData(PlayData{{PlayDataDetail{1, 1}}});
    StaticValues::SetPlayData(PlayData{{PlayDataDetail{1, 2}}});
    AppData::Instance().SaveData();
    AppData::Instance().SaveData();
    for (const char* key : {"HaveSkin", "HCG.PlayData", "AppData"})
        EXPECT_FALSE(store().HasKey(SaveRecordText::BackupKey(key))) << key;
}

}  // namespace
