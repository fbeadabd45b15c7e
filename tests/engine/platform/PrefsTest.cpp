/*
 * Drives the static Prefs facade over each kind of backing it accepts: none at all, a SQLite file,
 * a browser-style record and a store lent by the caller. Prefs keeps its state for the whole
 * process, so each test sets up its own backing and calls Close, and the next one starts with
 * nothing open. To tell saved data from data merely held in memory, the tests reopen the store or
 * look at the storage from outside the facade.
 */
#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RecordPreferenceStore.h"
#include "support/FakeRecordStorage.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace sw {
namespace {

using test::FakeStorage;
using test::ScopedEnv;
using test::TempDir;

TEST(Prefs, WithoutAStoreLogsOnceAndKeepsValuesInMemory) {
    // Drops whatever an earlier test may have left open, so the IsOpen check does not depend on
    // test order.
    Prefs::Close();
    LogCapture log;
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::GetInt("coins", 4), 4);
    Prefs::SetInt("coins", 9);
    Prefs::SetString("skin", "BREAD_02");
    EXPECT_EQ(Prefs::GetInt("coins"), 9);
    EXPECT_TRUE(Prefs::HasKey("skin"));
    EXPECT_FALSE(Prefs::Save());
    // Several reads and writes and a failed Save ran without a store; a count of exactly 1 shows
    // the message is not repeated per call.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Prefs used before Prefs::Open; preferences are kept in memory only"));
    Prefs::Close();
}

TEST(Prefs, OpenedStoreSurvivesCloseAndReopen) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetInt("level", 3);
    Prefs::SetFloat("volume", 0.25f);
    ASSERT_TRUE(Prefs::Save());
    // Set after the last Save, so finding it on reopening shows that Close itself writes pending
    // changes.
    Prefs::SetString("unsaved", "kept by a normal close");
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetInt("level"), 3);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("unsaved"), "kept by a normal close");
    Prefs::DeleteKey("level");
    EXPECT_FALSE(Prefs::HasKey("level"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("volume"));
    Prefs::Close();
}

// A transaction's writes reach the file in one commit at its end; saves that fail put the
// notice up until one works again.
TEST(Prefs, ATransactionCommitsOnceAndFailingSavesShowTheNotice) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::SaveNotice(), nullptr);
    // A second connection sees only committed data, which separates what is in the file from what
    // Prefs still holds back.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
    const auto stored = [&](const char* key) {
        sqlite3_stmt* stmt = nullptr;
        // -1 means no row was found, so the values stored here must not be negative.
        int value = -1;
        const std::string sql = std::string("SELECT value FROM prefs WHERE key = '") + key + "'";
        if (sqlite3_prepare_v2(reader, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int(stmt, 0);
        // Ends the read. A statement left on its row would keep a read transaction open on the
        // file.
        sqlite3_finalize(stmt);
        return value;
    };
    {
        Prefs::Transaction win;
        Prefs::SetInt("coins", 200);
        EXPECT_TRUE(Prefs::Save());
        Prefs::SetInt("level", 2);
        EXPECT_TRUE(Prefs::Save());
        EXPECT_EQ(stored("coins"), -1) << "nothing reaches the file before the end";
    }
    EXPECT_EQ(stored("coins"), 200);
    EXPECT_EQ(stored("level"), 2);

    // BEGIN IMMEDIATE takes the write lock at once, so Prefs cannot commit until the ROLLBACK
    // below.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    Prefs::SetInt("level", 3);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(Prefs::SavesFailing());
    ASSERT_NE(Prefs::SaveNotice(), nullptr);
    EXPECT_EQ(Prefs::GetInt("level"), 3) << "kept in memory";
    sqlite3_exec(reader, "ROLLBACK", nullptr, nullptr, nullptr);
    // Nothing is set again: this Save retries the pending level of 3.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::SaveNotice(), nullptr);
    EXPECT_EQ(stored("level"), 3);
    sqlite3_close(reader);
    Prefs::Close();
}

// The browser's record stands behind the same facade: one write per player action, and the
// notice while the browser refuses it.
TEST(Prefs, TheBrowsersRecordKeepsTheSameRules) {
    // Must outlive the store built on it. Prefs is static and would hold that store past the end
    // of the test, hence the Close below.
    FakeStorage storage;
    ASSERT_TRUE(Prefs::Open(std::make_unique<RecordPreferenceStore>(storage, "prefs")));
    {
        Prefs::Transaction win;
        Prefs::SetInt("coins", 200);
        EXPECT_TRUE(Prefs::Save());
        Prefs::SetString("skin", "BREAD_03");
        EXPECT_TRUE(Prefs::Save());
        EXPECT_EQ(storage.writes, 0);
    }
    EXPECT_EQ(storage.writes, 1);
    EXPECT_EQ(RecordPreferenceStore(storage, "prefs").GetString("skin"), "BREAD_03");

    storage.refuseWrites = true;
    LogCapture log;
    Prefs::SetInt("coins", 300);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(Prefs::SavesFailing());
    EXPECT_NE(Prefs::SaveNotice(), nullptr);
    storage.refuseWrites = false;
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::SaveNotice(), nullptr);
    Prefs::Close();
    EXPECT_EQ(RecordPreferenceStore(storage, "prefs").GetInt("coins"), 300);
}

TEST(Prefs, UsesALentStoreAndLeavesItAlive) {
    // Lent by pointer and living on the stack, so Close may only let go of it, not delete it.
    PreferenceStore store;
    Prefs::Use(&store);
    LogCapture log;
    Prefs::SetInt("coins", 12);
    EXPECT_EQ(store.GetInt("coins"), 12);
    Prefs::Close();
    EXPECT_EQ(store.GetInt("coins"), 12);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(Prefs, OpenWithoutAPathUsesTheDataDirectory) {
    TempDir dir;
    // Has to be set before Open, which works out the folder from it.
    ScopedEnv env(DataDirectory::kEnvVar, (dir / "data").string());
    DataDirectory::SetCommandLineValue("");
    ASSERT_TRUE(Prefs::Open());
    Prefs::SetInt("level", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / PreferenceStore::kFileName));
}

}  // namespace
}  // namespace sw
