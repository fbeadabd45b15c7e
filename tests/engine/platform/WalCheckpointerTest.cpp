/*
 * Checks how often WalCheckpointer checkpoints, using a real SQLite database on disk. Each commit
 * reaches the checkpointer through SQLite's WAL hook, which passes the current WAL size in pages,
 * and the test then polls the completed count until it is high enough or about ten seconds have
 * passed.
 */
#include "engine/platform/WalCheckpointer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "support/TempDir.h"

namespace sw {
namespace {

using test::TempDir;

bool WaitFor(const WalCheckpointer& cp, int count) {
    for (int i = 0; i < 1000 && cp.checkpointsCompleted() < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return cp.checkpointsCompleted() >= count;
}

void Commits(sqlite3* db, int n) {
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(
            sqlite3_exec(db, "INSERT INTO t VALUES(randomblob(100))", nullptr, nullptr, nullptr),
            SQLITE_OK);
}

// Once past the threshold, a checkpoint runs per threshold of new frames, not per commit.
TEST(WalCheckpointer, RunsOncePerThresholdOfUncopiedFrames) {
    TempDir dir;
    const auto file = dir / "wal.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // SQLite's own automatic checkpoints are off, so the frames stay in the WAL for the
    // checkpointer to count.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "CREATE TABLE t(x)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        WalCheckpointer cp(file, 5);
        sqlite3_wal_hook(
            db,
            [](void* self, sqlite3*, const char*, int pages) {
                static_cast<WalCheckpointer*>(self)->OnCommit(pages);
                return SQLITE_OK;
            },
            &cp);
        Commits(db, 5);
        ASSERT_TRUE(WaitFor(cp, 1));
        Commits(db, 1);
        // A single extra commit stays below five new frames. The pause gives an unwanted second
        // checkpoint time to show up.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(cp.checkpointsCompleted(), 1);
        Commits(db, 5);
        EXPECT_TRUE(WaitFor(cp, 2));
        EXPECT_TRUE(cp.TakeError().empty());
        // The hook holds a raw pointer to cp, and the connection outlives cp, so the hook is
        // removed first.
        sqlite3_wal_hook(db, nullptr, nullptr);
    }
    sqlite3_close(db);
}

}  // namespace
}  // namespace sw
