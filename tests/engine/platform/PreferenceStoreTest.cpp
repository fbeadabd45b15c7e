/*
 * Checks that a preference store keeps what was saved, and drops what was not, through reopening,
 * kills, damaged files, locks and read-only folders. Writes gather in the open store, Save commits
 * them to a SQLite database with a write-ahead log beside it, and checkpoints later copy that log
 * into the main file. Tests that need a crash fork a child that ends without running destructors,
 * then open the same path in the parent. Others plant bytes or a second SQLite connection, and
 * read the files directly to see what was moved, changed or left alone.
 */
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace sw {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Start of the name a rejected store gets when it is moved aside. Its side files carry the same
// name plus an ending such as -wal, so a search by this prefix finds them too, and the tests take
// the first entry as the main file.
constexpr const char* kAsidePrefix = "prefs.db.corrupt-";

// Keys like "n7".
std::string Numbered(const char* prefix, size_t n) {
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

// Ends a child process at once, as a kill would: no destructor runs, so no closing Save.
[[noreturn]] void Die() {
    ::_exit(0);
}

// Runs body in a child process; body ends with Die() while its store is open.
void RunInChild(const std::function<void()>& body) {
    // The exit code is how the child reports: 0 comes from Die, 1 from a body whose Save failed,
    // and 2 from a body that returned without dying. A failed gtest check inside the child would
    // be recorded in the child's own memory and never reach the parent, so bodies use exit codes
    // instead.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A plain SQLite database (rollback journal, closed) built from a script.
std::string DatabaseBytes(const TempDir& dir, const char* sql) {
    // The file exists just long enough to be read back. It is removed again, so several fixtures
    // can be built in one folder and none of them starts from the tables of the one before.
    const auto file = dir / "fixture.db";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    std::string bytes = ReadBytes(file);
    std::filesystem::remove(file);
    return bytes;
}

// A sound store of several pages.
std::string StoreBytes(const TempDir& dir) {
    const auto file = dir / "fixture.db";
    {
        PreferenceStore store(file);
        // The 300 values of 100 characters come to 30000 bytes before keys and overhead. Other
        // tests overwrite whole 4096-byte blocks inside the result, up to the seventh, so the
        // store must not shrink much.
        for (int i = 0; i < 300; ++i) store.SetString(Numbered("key", i), std::string(100, 'x'));
        EXPECT_TRUE(store.Save());
    }
    // Read after the store has closed, when its log has been copied into the main file. Read
    // earlier, the bytes could lack rows that were still in the log.
    std::string bytes = ReadBytes(file);
    std::filesystem::remove(file);
    return bytes;
}

// Compares bits, because 0.0f == -0.0f is true and a lost sign would go unnoticed. NaN is tested
// apart with isnan, which accepts any bit pattern of it.
bool SameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(PreferenceStore, EveryTypeSurvivesReopen) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    const int ints[] = {0, -1, 7, INT_MIN, INT_MAX};
    const float floats[] = {0.0f,
                            -0.0f,
                            1.5f,
                            -3.25e-7f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // The length 10 is given because a string built from a bare literal would stop at the null
    // byte and hold just nul.
    const std::string strings[] = {"", "plain", "サンドイッチ 🥪",
                                   std::string("nul\0inside", 10), std::string(100000, 'z')};
    {
        PreferenceStore store(file);
        ASSERT_TRUE(store.persistent());
        for (size_t i = 0; i < std::size(ints); ++i) store.SetInt(Numbered("i", i), ints[i]);
        for (size_t i = 0; i < std::size(floats); ++i) store.SetFloat(Numbered("f", i), floats[i]);
        for (size_t i = 0; i < std::size(strings); ++i)
            store.SetString(Numbered("s", i), strings[i]);
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(file);
    // The default 42 is not among the stored numbers, so a key that was lost cannot pass as one
    // that was read.
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(store.GetInt(Numbered("i", i), 42), ints[i]) << i;
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_TRUE(SameFloat(store.GetFloat(Numbered("f", i), 42.0f), floats[i])) << i;
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(store.GetString(Numbered("s", i), "default"), strings[i]) << i;
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing", 5), 5);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("missing", "none"), "none");
}

// Read as another kind, a value converts where it reads as one; replaced by another kind, a
// value that does not read as it is kept aside first.
TEST(PreferenceStore, AKeyHoldsOneKindAndOtherKindsReadWhereTheyConvert) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    {
        PreferenceStore store(file);
        store.SetInt("int", 3);
        store.SetFloat("float", 0.5f);
        store.SetString("string", "7");
        store.SetString("word", "abc");
        store.SetInt("retyped", 1);
        store.SetString("retyped", "now text");
        ASSERT_TRUE(store.Save());
    }
    LogCapture log;
    PreferenceStore store(file);
    EXPECT_EQ(store.GetFloat("int", -1.0f), 3.0f);
    EXPECT_EQ(store.GetString("int", "d"), "3");
    // An int read from 0.5 gives 0, the converted value, and not the default of -1. The word abc
    // reads as no number, so there the default is what comes back.
    EXPECT_EQ(store.GetInt("float", -1), 0);
    EXPECT_EQ(store.GetString("float", "d"), "0.5");
    EXPECT_EQ(store.GetInt("string", -1), 7);
    EXPECT_EQ(store.GetFloat("string", -1.0f), 7.0f);
    EXPECT_EQ(store.GetInt("word", -1), -1);
    EXPECT_EQ(store.GetString("retyped"), "now text");
    EXPECT_FALSE(store.HasKey("retyped.corrupt")) << "1 reads as text";
    // abc would be lost under the new number, so it is first stored under word.corrupt. The
    // earlier change of retyped from 1 to text made no such copy.
    store.SetInt("word", 5);
    EXPECT_EQ(store.GetString("word.corrupt"), "abc");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "\"word\" held abc"));
}

// Save is what makes writes durable: a kill keeps the last saved values and drops the rest,
// including an unsaved DeleteAll.
TEST(PreferenceStore, AKillKeepsSavedWritesAndDropsUnsavedOnes) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    RunInChild([&] {
        PreferenceStore store(file);
        store.SetInt("coins", 10);
        store.SetString("skin", "BREAD_01");
        store.SetFloat("volume", 0.5f);
        if (!store.Save()) ::_exit(1);
        // From here on nothing is saved. The writes mix overwriting, a new key, both kinds of
        // deletion and a write after DeleteAll, and the parent must see none of them.
        store.SetInt("coins", 99);
        store.SetInt("level", 4);
        store.DeleteKey("skin");
        store.DeleteAll();
        store.SetFloat("volume", 1.0f);
        Die();
    });
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("coins"), 10);
    EXPECT_EQ(store.GetString("skin"), "BREAD_01");
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
    EXPECT_FALSE(store.HasKey("level"));
}

TEST(PreferenceStore, ClosingNormallySavesPendingWrites) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    {
        PreferenceStore store(file);
        store.SetInt("level", 12);
        // There is no Save in this block, so the destructor is what writes the value when the
        // scope ends.
        EXPECT_TRUE(store.hasUnsavedChanges());
    }
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("level"), 12);
    EXPECT_FALSE(store.hasUnsavedChanges());
}

TEST(PreferenceStore, DeleteKeyAndDeleteAllPersist) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    {
        PreferenceStore store(file);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Save());
        store.DeleteKey("b");
        // Deleting a key that was never set does nothing, and the Save below still succeeds.
        store.DeleteKey("never-set");
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("b", -1), -1);
        ASSERT_TRUE(store.Save());
    }
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_TRUE(store.HasKey("c"));
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        // Pending changes keep their order: this key is set after DeleteAll and must survive it,
        // while a and c must not.
        store.SetInt("after", 5);
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("after"), 5);
}

TEST(PreferenceStore, KeysAndValuesWithSqlMetacharactersRoundTrip) {
    // Keys that would change a statement's meaning if they were pasted into SQL text, or match
    // other keys as a pattern. The last two need their lengths, 7 and 9, because of the null byte;
    // cut there, both would become the one key nul, which is ruled out at the end.
    const std::string keys[] = {"'",
                                "\"",
                                "''",
                                "'; DROP TABLE prefs; --",
                                "a' OR '1'='1",
                                "%",
                                "_",
                                "\\",
                                "?1",
                                ":name",
                                "@x",
                                "$y",
                                "[prefs]",
                                "`key`",
                                std::string("nul\0key", 7),
                                std::string("nul\0other", 9)};
    TempDir dir;
    const auto file = dir / "prefs.db";
    {
        PreferenceStore store(file);
        store.SetInt("bystander", 1);
        for (const auto& k : keys) store.SetString(k, k + " value");
        ASSERT_TRUE(store.Save());
        // Taken as a pattern, % would match every key and wipe the table. The other keys are read
        // back below to show that one row went.
        store.DeleteKey("%");
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("bystander"), 1);
    EXPECT_FALSE(store.HasKey("%"));
    for (const auto& k : keys) {
        if (k != "%") {
            EXPECT_EQ(store.GetString(k), k + " value") << k;
        }
    }
    EXPECT_FALSE(store.HasKey("nul"));
}

TEST(PreferenceStore, CorruptFileIsMovedAsideAndAFreshStoreStarts) {
    TempDir fixtures;
    std::string sound = StoreBytes(fixtures);
    std::string damaged = sound;
    // Overwrites the second 4096 bytes and leaves the first 4096 alone, so the file still begins
    // like a proper database and the damage has to be found further in.
    for (size_t i = 4096; i < 8192; ++i) damaged[i] = static_cast<char>(0xA5 ^ (i * 31));
    std::string garbage(5000, '\0');
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 7 + 13);
    // The first four are broken as files: no database at all, a damaged block, or one cut at 5096
    // bytes, partway through its second 4096. The last three are proper SQLite databases whose
    // prefs has the wrong shape, and they are moved aside in the same way.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage bytes", garbage},
        {"text", "coins=10\nlevel=3\n"},
        {"damaged pages", damaged},
        {"truncated", sound.substr(0, 4096 + 1000)},
        {"wrong columns", DatabaseBytes(fixtures,
                                        "CREATE TABLE prefs(name TEXT, data BLOB);"
                                        "INSERT INTO prefs VALUES('coins', x'00');")},
        {"no key constraint", DatabaseBytes(fixtures,
                                            "CREATE TABLE prefs(key TEXT, kind INTEGER, value);"
                                            "INSERT INTO prefs VALUES('coins', 0, 10);")},
        {"prefs is a view", DatabaseBytes(fixtures,
                                          "CREATE TABLE t(key, kind, value);"
                                          "CREATE VIEW prefs AS SELECT * FROM t;")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "prefs.db";
        WriteBytes(file, c.bytes);
        {
            LogCapture log;
            PreferenceStore store(file);
            EXPECT_TRUE(store.persistent());
            EXPECT_FALSE(store.HasKey("coins"));
            auto aside = dir.Entries(kAsidePrefix);
            ASSERT_EQ(aside.size(), 1u);
            // The file set aside must hold the bytes exactly as they were found.
            EXPECT_EQ(ReadBytes(dir / aside[0]), c.bytes);
            EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, file.string() + " is unreadable"));
            EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, (dir / aside[0]).string()));
            store.SetInt("fresh", 1);
            EXPECT_TRUE(store.Save());
        }
        LogCapture log;
        PreferenceStore store(file);
        EXPECT_EQ(store.GetInt("fresh"), 1);
        // The fresh store now in place opens without complaint, and no second file is set aside.
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        EXPECT_EQ(dir.Entries(kAsidePrefix).size(), 1u);
    }
}

// A row whose value is not of its kind (edited by hand) keeps what reads as a number; what
// does not, or loses something read so, is kept aside before anything overwrites it.
TEST(PreferenceStore, RowsOfAnotherKindKeepTheirValueAndGoAside) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    WriteBytes(file,
               DatabaseBytes(dir,
                             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
                             "NOT NULL, value) WITHOUT ROWID;"
                             "INSERT INTO prefs VALUES('coins', 0, '360'), ('level', 0, 20.0),"
                             "('ratio', 1, '0.5'), ('seed', 2, 42), ('gauge', 0, NULL),"
                             "('big', 0, 9000000000), ('half', 0, 360.5), ('word', 0, 'abc'),"
                             "('blob', 2, x'00'), ('odd', 7, 1);"));
    // Pairs what a row reads as with what is kept aside for it. The text 360 and the real 20.0
    // become ints without loss, so nothing is kept.
    struct Case {
        const char* key;
        std::optional<int> asInt;  // none: reads as unset
        const char* aside;         // null: nothing kept aside
    };
    // 9000000000 does not fit an int and reads as INT_MAX, and 360.5 reads as 360; both lose
    // something, so the original goes aside. NULL, abc and the blob read as no number and count as
    // unset. The last row has a kind the store does not know, yet its value still reads as 1.
    const Case cases[] = {
        {"coins", 360, nullptr},         {"level", 20, nullptr}, {"gauge", std::nullopt, "NULL"},
        {"big", INT_MAX, "9000000000"},  {"half", 360, "360.5"}, {"word", std::nullopt, "abc"},
        {"blob", std::nullopt, "X'00'"}, {"odd", 1, "1"},
    };
    {
        LogCapture log;
        PreferenceStore store(file);
        EXPECT_TRUE(store.persistent());
        // Odd rows are a matter for warnings. An error would mean the store as a whole had been
        // given up, and here it stays in use.
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        EXPECT_EQ(store.GetFloat("ratio"), 0.5f);
        EXPECT_EQ(store.GetString("seed"), "42");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(store.HasKey(c.key), c.asInt.has_value());
            if (c.asInt) {
                EXPECT_EQ(store.GetInt(c.key, -1), *c.asInt);
            }
            const std::string aside = std::string(c.key) + ".corrupt";
            EXPECT_EQ(store.HasKey(aside), c.aside != nullptr);
            if (c.aside) {
                EXPECT_EQ(store.GetString(aside), c.aside);
                EXPECT_TRUE(
                    log.ContainsSubstring(LogLevel::Warning, "\"" + std::string(c.key) + "\""));
            }
        }
        // Overwrites the bad row after its copy was made. Closing saves both, so the next store
        // finds 3 under word and abc still under word.corrupt.
        store.SetInt("word", 3);
    }
    EXPECT_TRUE(dir.Entries(kAsidePrefix).empty());
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("word"), 3);
    EXPECT_EQ(store.GetString("word.corrupt"), "abc");
    EXPECT_EQ(store.GetInt("coins"), 360);
}

TEST(PreferenceStore, AsideFilesAreNeverOverwritten) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    const std::string first = "first broken file";
    const std::string second = "second broken file";
    WriteBytes(file, first);
    { PreferenceStore store(file); }
    // Replaces the fresh store that the first open left at this path, so the second open has
    // something to set aside while the first aside file is still there.
    WriteBytes(file, second);
    { PreferenceStore store(file); }
    auto aside = dir.Entries(kAsidePrefix);
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(dir / aside[0]), ReadBytes(dir / aside[1])};
    // Which of the two files is listed first is not part of the rule, so the contents are sorted
    // before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{first, second}));
}

// The files SQLite keeps beside a store belong to it: they go aside with it, untouched, and
// the fresh store does not reuse them.
TEST(PreferenceStore, CorruptFileTakesItsSideFilesAside) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    const std::string wal = "a log of some other file";
    const std::string journal = "a journal of some other file";
    WriteBytes(file, std::string(8192, '\x5a'));
    WriteBytes(dir / "prefs.db-wal", wal);
    WriteBytes(dir / "prefs.db-journal", journal);
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.persistent());
        auto aside = dir.Entries(kAsidePrefix);
        ASSERT_GE(aside.size(), 3u);
        EXPECT_EQ(ReadBytes(dir / (aside[0] + "-wal")), wal);
        EXPECT_EQ(ReadBytes(dir / (aside[0] + "-journal")), journal);
        // The journal must not be found at its old path. The log is not tested in this way,
        // because the fresh store is open and may have a log of its own under the same name.
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db-journal"));
        store.SetInt("level", 2);
    }
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("level"), 2);
}

// A damaged store with the log of a killed session: neither may be changed on the way aside
// (closing SQLite would copy the log into the file and delete it).
TEST(PreferenceStore, ADamagedStoreAndItsLogGoAsideUnchanged) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    // StoreBytes builds its fixture in this same folder and removes it, so prefs.db is the one
    // database left.
    WriteBytes(file, StoreBytes(dir));
    RunInChild([&] {
        PreferenceStore store(file);
        store.SetString("key0", "changed");
        if (!store.Save()) ::_exit(1);
        Die();
    });
    std::string damaged = ReadBytes(file);
    ASSERT_GT(damaged.size(), 8u * 4096);
    // Overwrites bytes 24576 to 28671, the seventh block of 4096, which the size check above puts
    // well inside the file. The start stays readable, so it takes the integrity check named below
    // to find the damage.
    for (size_t i = 6 * 4096; i < 7 * 4096; ++i) damaged[i] = static_cast<char>(i * 13);
    WriteBytes(file, damaged);
    // Taken before the store opens, as this is what the log set aside must equal.
    const std::string wal = ReadBytes(dir / "prefs.db-wal");
    ASSERT_FALSE(wal.empty());
    {
        LogCapture log;
        PreferenceStore store(file);
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "integrity check"));
        // Neither the old value from the file nor the changed one from the log is taken over; the
        // store starts empty.
        EXPECT_FALSE(store.HasKey("key0"));
    }
    auto aside = dir.Entries(kAsidePrefix);
    ASSERT_GE(aside.size(), 2u);
    EXPECT_EQ(ReadBytes(dir / aside[0]), damaged);
    EXPECT_EQ(ReadBytes(dir / (aside[0] + "-wal")), wal);
}

// A file another process holds is not corrupt: it stays where it is, untouched.
// An intact store that cannot be written is read, left as it is, and saves nothing.
TEST(PreferenceStore, AStoreThatCannotBeWrittenIsPlayedFromItsValues) {
    struct Case {
        const char* name;
        bool killed;  // the values are still in the log
        std::function<void(const TempDir&)> apply, undo;
        bool needsPermissions;
    };
    // Shared by the lambdas of the locked case: apply opens this connection and undo closes it, so
    // the lock lasts as long as the store under test is open.
    sqlite3* other = nullptr;
    const auto file = [](const TempDir& d) { return d / "prefs.db"; };
    const Case cases[] = {
        {"read-only file", false,
         [&](const TempDir& d) {
             std::filesystem::permissions(file(d), std::filesystem::perms::owner_read);
         },
         [&](const TempDir& d) {
             std::filesystem::permissions(file(d), std::filesystem::perms::owner_all);
         },
         true},
        {"read-only folder, values in the log", true,
         [&](const TempDir& d) {
             // SQLite keeps its index of the log in this file and would have to make it anew,
             // which the folder permissions set next forbid. The values, which are in the log and
             // not yet in the main file, must be read all the same.
             std::filesystem::remove(d / "prefs.db-shm");
             std::filesystem::permissions(
                 d.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         },
         [&](const TempDir& d) {
             std::filesystem::permissions(d.path(), std::filesystem::perms::owner_all);
         },
         true},
        {"locked by another process", false,
         [&](const TempDir& d) {
             ASSERT_EQ(sqlite3_open(file(d).c_str(), &other), SQLITE_OK);
             // With a write-ahead log, BEGIN EXCLUSIVE alone holds off writers but lets readers
             // in. The exclusive locking mode shuts out readers as well.
             ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
         },
         [&](const TempDir&) {
             sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(other);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsPermissions && ::geteuid() == 0) {
            // Permissions do not stop the superuser.
            continue;
        }
        TempDir dir;
        if (c.killed) {
            RunInChild([&] {
                PreferenceStore store(file(dir));
                store.SetInt("level", 20);
                store.SetInt("coins", 360);
                if (!store.Save()) ::_exit(1);
                Die();
            });
        } else {
            PreferenceStore store(file(dir));
            store.SetInt("level", 20);
            store.SetInt("coins", 360);
            ASSERT_TRUE(store.Save());
        }
        // Taken before the obstacle is put up, to show afterwards that the main file was not
        // touched.
        const std::string before = ReadBytes(file(dir));
        c.apply(dir);
        {
            LogCapture log;
            auto options = PreferenceStore::DefaultOptions();
            // The lock is held until undo runs, so waiting for it would just slow the test down.
            options.busyTimeoutMs = 0;
            PreferenceStore store(file(dir), options);
            EXPECT_FALSE(store.persistent());
            EXPECT_EQ(store.GetInt("level"), 20);
            EXPECT_EQ(store.GetInt("coins"), 360);
            EXPECT_TRUE(
                log.ContainsSubstring(LogLevel::Error, "progress will not be saved this session"));
            // Changes the value in memory alone. Save refuses it, and closing the store must not
            // write it either, so 360 is still there at the end.
            store.SetInt("coins", 0);
            EXPECT_FALSE(store.Save());
        }
        // Runs after the store has closed and before the file is read and reopened, both of which
        // need the permissions or the lock back.
        c.undo(dir);
        EXPECT_EQ(ReadBytes(file(dir)), before);
        EXPECT_TRUE(dir.Entries(kAsidePrefix).empty());
        PreferenceStore store(file(dir));
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.GetInt("coins"), 360);
    }
}

TEST(PreferenceStore, FailedSaveKeepsWritesForTheNextSave) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    auto options = PreferenceStore::DefaultOptions();
    options.busyTimeoutMs = 0;
    {
        PreferenceStore store(file, options);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        // Takes the write lock, so the Save below fails at once with a busy timeout of 0.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        store.SetInt("coins", 7);
        {
            LogCapture log;
            EXPECT_FALSE(store.Save());
            EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Saving preferences to"));
        }
        // The failed Save left coins pending, so once the lock is gone a second Save writes it
        // without a new SetInt.
        EXPECT_TRUE(store.hasUnsavedChanges());
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_TRUE(store.Save());
        EXPECT_FALSE(store.hasUnsavedChanges());
    }
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("coins"), 7);
}

// Each Save is one transaction: killed at any moment, a store holds one Save's values, never a
// mix of two.
TEST(PreferenceStore, AKillDuringSavesLeavesOneWholeSave) {
    constexpr int kKeys = 20;
    const int delaysMs[] = {0, 1, 3, 7, 15};
    for (int delay : delaysMs) {
        SCOPED_TRACE(delay);
        TempDir dir;
        const auto file = dir / "prefs.db";
        int ready[2];
        // The child writes one byte here after its first Save. The parent waits for it, so the
        // kill cannot come before there is a whole save to find.
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto options = PreferenceStore::DefaultOptions();
            options.checkpointPages = 8;  // checkpoints run while we are killed too
            PreferenceStore store(file, options);
            // Ends just by the kill or a failed Save. A generation writes its own number to 20
            // ints and its own letter, d for generation 3, to 20 strings, so a mix of two saves
            // would show as values that disagree.
            for (int generation = 1;; ++generation) {
                for (int k = 0; k < kKeys; ++k) {
                    store.SetInt(Numbered("n", k), generation);
                    store.SetString(Numbered("s", k),
                                    std::string(600, char('a' + generation % 26)));
                }
                if (!store.Save()) ::_exit(1);
                if (generation == 1 && ::write(ready[1], "r", 1) != 1) ::_exit(1);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        // Blocks until the first Save is done. The parent has closed its own writing end, so if
        // the child dies early the read returns 0 and the check fails instead of hanging.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The child must have ended by the signal. A normal exit would mean that one of its saves
        // or the write to the pipe had failed.
        ASSERT_TRUE(WIFSIGNALED(status));

        LogCapture log;
        PreferenceStore store(file);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        // The first key says which save was kept. Which one that is depends on timing, so the test
        // asks that it is at least 1 and that the other values agree with it.
        const int generation = store.GetInt("n0", 0);
        EXPECT_GE(generation, 1);
        for (int k = 0; k < kKeys; ++k) {
            EXPECT_EQ(store.GetInt(Numbered("n", k), 0), generation) << k;
            EXPECT_EQ(store.GetString(Numbered("s", k)),
                      std::string(600, char('a' + generation % 26)));
        }
    }
}

TEST(PreferenceStore, CheckpointsCopyTheLogIntoTheFileInTheBackground) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    auto options = PreferenceStore::DefaultOptions();
    options.checkpointPages = 1;
    PreferenceStore store(file, options);
    // The one every open asks for first.
    for (int i = 0; i < 1000 && store.checkpointsCompleted() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Written after the opening checkpoint was counted, so the second one to be counted can carry
    // this value into the file.
    store.SetString("skin", "FACE_02");
    ASSERT_TRUE(store.Save());
    for (int i = 0; i < 1000 && store.checkpointsCompleted() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(store.checkpointsCompleted(), 2);

    // The main file alone, without its log, now holds the saved value.
    const auto copy = dir / "copy.db";
    // The copy has a name of its own and no log beside it, so SQLite can show just what is in the
    // main file.
    std::filesystem::copy_file(file, copy);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(copy.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'skin'", -1, &stmt, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "FACE_02");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Asks every 10 ms and gives up after about 10 seconds, so a checkpoint that never comes fails the
// test instead of hanging it. Count is a total, not an increase: 1 after opening, then 2 after a
// request.
bool WaitForCheckpoints(const PreferenceStore& store, int count) {
    for (int i = 0; i < 1000 && store.checkpointsCompleted() < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return store.checkpointsCompleted() >= count;
}

// The value of `key` in the main file alone, without its log.
std::string FileValue(const TempDir& dir, const char* key) {
    const auto copy = dir / "copy.db";
    // copy_file refuses to replace an existing file, and one test calls this several times.
    std::filesystem::remove(copy);
    std::filesystem::copy_file(dir / "prefs.db", copy);
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open(copy.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // The key goes into the text as it is, so callers pass plain words such as level. A key
        // that is not in the file gives an empty string, and a number comes back as its text, 20
        // for example.
        const std::string sql = std::string("SELECT value FROM prefs WHERE key = '") + key + "'";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    // Called when opening failed too, since SQLite can hand back a handle that still has to be
    // closed.
    sqlite3_close(db);
    return value;
}

// What a kill left only in the log is copied into the file when the store opens again; a
// checkpoint asked for (after a won level) runs whatever the log's size, and the log is cut
// back to a few hundred KiB once copied.
TEST(PreferenceStore, CheckpointsRunAtStartAndOnRequestAndTheLogStaysSmall) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    auto options = PreferenceStore::DefaultOptions();
    options.checkpointPages = 1 << 20;  // never by size
    RunInChild([&] {
        PreferenceStore store(file, options);
        // The opening checkpoint has to be over before the first write, or it could copy some of
        // the saves that are meant to stay in the log.
        if (!WaitForCheckpoints(store, 1)) ::_exit(1);
        // 200 values of 8000 characters are 1600000 bytes, which takes the log past the 1048576
        // tested below.
        for (int i = 0; i < 200; ++i) {
            store.SetString(Numbered("big", static_cast<size_t>(i)), std::string(8000, 'x'));
            if (!store.Save()) ::_exit(1);
        }
        store.SetInt("level", 20);
        if (!store.Save()) ::_exit(1);
        Die();
    });
    ASSERT_GT(std::filesystem::file_size(dir / "prefs.db-wal"), 1u << 20);
    // Shows that level is not yet in the main file, so finding 20 there later is the work of the
    // checkpoint at the next start.
    EXPECT_EQ(FileValue(dir, "level"), "");
    PreferenceStore store(file, options);
    ASSERT_TRUE(WaitForCheckpoints(store, 1));
    EXPECT_EQ(FileValue(dir, "level"), "20");

    store.SetInt("level", 21);
    ASSERT_TRUE(store.Save());
    // Measured after a new Save, which follows the checkpoint: the log that was over 1 MiB is now
    // at most 262144 bytes.
    EXPECT_LE(std::filesystem::file_size(dir / "prefs.db-wal"), 256u * 1024);
    // One small write is far below the page limit, so without this request no second checkpoint
    // would come.
    store.RequestCheckpoint();
    ASSERT_TRUE(WaitForCheckpoints(store, 2));
    EXPECT_EQ(FileValue(dir, "level"), "21");
}

// A log lost with saves in it (deleted, or cut short) is said plainly at the next start.
TEST(PreferenceStore, ALostLogIsReported) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    auto options = PreferenceStore::DefaultOptions();
    options.checkpointPages = 1 << 20;
    {
        PreferenceStore store(file, options);
        // Closing at the end of this block puts 3 into the main file, where it is out of reach of
        // the loss below.
        store.SetInt("level", 3);
        ASSERT_TRUE(store.Save());
    }
    RunInChild([&] {
        PreferenceStore store(file, options);
        // Once the opening checkpoint is done, levels 4 to 9 stay in the log alone, and deleting
        // the log loses exactly those.
        if (!WaitForCheckpoints(store, 1)) ::_exit(1);
        for (int level = 4; level <= 9; ++level) {
            store.SetInt("level", level);
            if (!store.Save()) ::_exit(1);
        }
        Die();
    });
    std::filesystem::remove(dir / "prefs.db-wal");
    LogCapture log;
    PreferenceStore store(file, options);
    EXPECT_TRUE(store.persistent());
    // Falls back to the last value in the main file, and the store stays usable for saving.
    EXPECT_EQ(store.GetInt("level"), 3);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error,
                                      "write-ahead log (prefs.db-wal) is missing or damaged"));
}

TEST(PreferenceStore, InMemoryStoreKeepsValuesButNeverSaves) {
    // Built without a path, so there is no file: values live as long as the object does, and Save
    // reports failure.
    PreferenceStore store;
    EXPECT_FALSE(store.persistent());
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.Save());
}

}  // namespace
}  // namespace sw
