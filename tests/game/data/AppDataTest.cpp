/*
 * Checks how the game's saved record is created, written to the preference store and read back.
 * AppData::Instance() gives one shared record, SaveData() writes it as JSON under the key
 * "AppData", and Restart() stands between a save and a fresh read. The stone count is an
 * arbitrary-size integer that travels as decimal text in str_stoneNum, so both its parsing and its
 * fallback are covered. Text that cannot be read as a record must leave the defaults in place and
 * log an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "DataTestEnvironment.h"
#include "data/AppData.h"
#include "engine/core/Log.h"

namespace {

using boost::multiprecision::cpp_int;

class AppDataTest : public DataTestEnvironment {};

TEST_F(AppDataTest, ANewRecordHasTheDefaultsAndTheDeviceId) {
    AppData& app = AppData::Instance();
    EXPECT_EQ(&app, &AppData::Instance());
    EXPECT_EQ(app.id, kDeviceId);
    EXPECT_EQ(app.nickName, "");
    EXPECT_EQ(app.str_stoneNum, "");
    EXPECT_EQ(app.stoneNum, 999);
    EXPECT_EQ(app.volume, 1.0f);
    EXPECT_TRUE(app.isEffectOn && app.isMusicOn && app.isShakeOn && app.isfirstGame &&
                app.IsFirstTutorial_card && app.IsFirstTutorial_skill);
    // Creating the record must not write it; the key appears only after a save.
    EXPECT_FALSE(store().HasKey("AppData"));
}

TEST_F(AppDataTest, WithoutADeviceIdTheIdIsAnUpperCaseDigest) {
    sw::DesktopDeviceOptions options;
    options.idSource = sw::DeviceIdSource::Unavailable;
    sw::DesktopDevice anonymous(options);
    sw::ScopedPlatformService<sw::IDevice> scope(anonymous);
    // A record is built directly here, while the scope has the device without an id installed, so
    // its id comes from the fallback and not from a shared instance.
    const std::string id = AppData().id;
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
}

TEST_F(AppDataTest, SavedRecordIsReadBackWithStoneNumRestored) {
    // Sixty digits are far beyond 64 bits, so a detour through a built-in integer or a double
    // would lose digits.
    const cpp_int big("123456789012345678901234567890123456789012345678901234567890");
    struct Case {
        const char* name;
        cpp_int stones;
    };
    for (const Case& c : {Case{"big", big}, Case{"negative", -big}, Case{"zero", cpp_int(0)}}) {
        SCOPED_TRACE(c.name);
        AppData& app = AppData::Instance();
        int handlerCalls = 0;
        // The handler is the last chance to update the record. SaveData() must call it once, then
        // turn stoneNum into text, then write and flush; converting first would store the old
        // count.
        app.SaveGameDataHandler = [&] {
            ++handlerCalls;
            app.stoneNum = c.stones;  // runs before the record is written
        };
        app.volume = 0.3f;
        app.isMusicOn = false;
        app.nickName = "パン";
        app.SaveData();
        EXPECT_EQ(handlerCalls, 1);
        EXPECT_EQ(app.str_stoneNum, c.stones.str());
        EXPECT_FALSE(store().hasUnsavedChanges());

        Restart();
        // The record is fetched again after the restart, so the values compared come from the
        // stored text.
        const AppData& read = AppData::Instance();
        EXPECT_EQ(read.stoneNum, c.stones);
        EXPECT_EQ(read.volume, 0.3f);
        EXPECT_FALSE(read.isMusicOn);
        EXPECT_EQ(read.nickName, "パン");
        EXPECT_EQ(read.id, kDeviceId);
    }
    // Fields in declaration order.
    EXPECT_EQ(store().GetString("AppData"),
              R"({"id":"device-under-test","nickName":"パン","avatarUrl":"","str_stoneNum":"0",)"
              R"("volume":0.3,"isEffectOn":true,"isMusicOn":false,"isShakeOn":true,)"
              R"("isfirstGame":true,"IsFirstTutorial_card":true,"IsFirstTutorial_skill":true})");
}

TEST_F(AppDataTest, StoneNumTextIsDecimalOnly) {
    struct Case {
        const char* text;
        bool ok;
        const char* value;
    };
    // Outer spaces and leading zeros are accepted, but a hex prefix, an exponent, an inner space
    // or a lone sign is not. "0012" must give 12; cpp_int's own string constructor would take the
    // leading zero as octal and give 10.
    for (const Case& c :
         {Case{"999", true, "999"}, Case{"-42", true, "-42"}, Case{"0012", true, "12"},
          Case{" 7 ", true, "7"}, Case{"0x10", false, ""}, Case{"1e3", false, ""},
          Case{"", false, ""}, Case{"-", false, ""}, Case{"12 3", false, ""}}) {
        // The 5 is a marker: a rejected text must leave the output untouched.
        cpp_int out = 5;
        EXPECT_EQ(AppData::ParseStoneNum(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? cpp_int(c.value) : cpp_int(5)) << c.text;
    }
}

TEST_F(AppDataTest, ARecordWithoutStoneNumTextKeepsTheDefault) {
    // The text has to be in the store before Instance() is called, as that call reads it. Missing
    // fields keep their defaults without an error.
    store().SetString("AppData", R"({"id":"old","volume":0.5})");
    sw::LogCapture log;
    const AppData& app = AppData::Instance();
    EXPECT_EQ(app.stoneNum, 999);
    EXPECT_EQ(app.id, "old");
    EXPECT_EQ(app.volume, 0.5f);
    EXPECT_EQ(log.Count(sw::LogLevel::Error), 0u);
}

// A float field beyond a float's range would convert to an undefined value (and be written
// back as null): the text is not a record the game wrote.
TEST_F(AppDataTest, AVolumeBeyondAFloatMakesTheRecordUnreadable) {
    store().SetString("AppData", R"({"id":"old","volume":1e300})");
    sw::LogCapture log;
    const AppData& app = AppData::Instance();
    EXPECT_EQ(app.volume, 1.0f);
    // The id is valid in the text, yet it is dropped too: one unreadable field rejects the whole
    // record.
    EXPECT_NE(app.id, "old");
    EXPECT_TRUE(
        log.ContainsSubstring(sw::LogLevel::Error, "Save data \"AppData\" is not readable"));
}

}  // namespace
