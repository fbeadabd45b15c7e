/*
 * Exercises the static preferences facade in three states: with no store, with a store it opened
 * from a path, and with a store lent by the caller. That state outlives a single test, so each
 * case ends by closing the facade and the first also closes it before starting.
 */
#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PreferenceStore.h"

namespace sw {
namespace {

using test::ScopedEnv;
using test::TempDir;

TEST(Prefs, WithoutAStoreLogsOnceAndKeepsValuesInMemory) {
    Prefs::Close();
    LogCapture log;
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::GetInt("coins", 4), 4);
    Prefs::SetInt("coins", 9);
    Prefs::SetString("skin", "BREAD_02");
    EXPECT_EQ(Prefs::GetInt("coins"), 9);
    EXPECT_TRUE(Prefs::HasKey("skin"));
    EXPECT_FALSE(Prefs::Save());
    // The getters, setters, HasKey and Save above all ran without a store, yet together they log
    // one error, not one per call.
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
    // Written after Save, so only Close can have put it on disk for the reopened store to find.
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

TEST(Prefs, UsesALentStoreAndLeavesItAlive) {
    PreferenceStore store;
    Prefs::Use(&store);
    LogCapture log;
    Prefs::SetInt("coins", 12);
    EXPECT_EQ(store.GetInt("coins"), 12);
    Prefs::Close();
    // Reading the store directly after Close shows that a lent store is neither destroyed nor
    // emptied.
    EXPECT_EQ(store.GetInt("coins"), 12);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(Prefs, OpenWithoutAPathUsesTheDataDirectory) {
    TempDir dir;
    // The data folder does not exist yet, so finding the file at the end shows that it was created
    // on the way.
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
