/*
 * Checks the store that keeps all preferences as text in one record, against a fake storage whose
 * record map, write counter and failure switches the tests can reach. A store reads its record
 * when constructed and writes it on Save, so most checks save through one store and then build
 * another on the same storage and key. The rest cover what must not be lost: changes behind a
 * refused write, and unreadable text that a later Save would replace.
 */
#include "engine/platform/RecordPreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "support/FakeRecordStorage.h"

namespace sw {
namespace {

using test::FakeStorage;

constexpr const char* kKey = "stackwich.prefs";

// Compares floats by bit pattern, since == treats -0.0f and 0.0f as equal and would miss a lost
// sign. memcpy reads the bits without breaking the aliasing rules.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

TEST(RecordPreferenceStoreTest, ValuesComeBackExactlyAfterAReload) {
    FakeStorage storage;
    // The length of 9 takes in the eight bytes written plus the literal's ending zero, so the text
    // holds a NUL as well as bytes that are not valid UTF-8. It serves below as both key and
    // value.
    const std::string notUtf8("\xff\xfe raw \x80", 9);
    // Each value strains a text format differently: 0.1f needs enough digits, -0.0f its sign, the
    // smallest denormal its tiny exponent, and infinity has no JSON number at all.
    const float floats[] = {0.1f, -0.0f, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::max()};
    {
        RecordPreferenceStore store(storage, kKey);
        store.SetInt("coins", std::numeric_limits<int>::min());
        store.SetInt("level", 7);
        for (size_t i = 0; i < std::size(floats); ++i)
            store.SetFloat("f" + std::to_string(i), floats[i]);
        // Kept out of the array because NaN only has to come back as some NaN, not with the same
        // bits.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetString("name", "特大份 三明治");
        store.SetString(notUtf8, notUtf8);
        store.SetString("empty", "");
        EXPECT_TRUE(store.Save());
    }
    RecordPreferenceStore store(storage, kKey);
    EXPECT_EQ(store.GetInt("coins"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetInt("level"), 7);
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(Bits(store.GetFloat("f" + std::to_string(i))), Bits(floats[i])) << i;
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_EQ(store.GetString("name"), "特大份 三明治");
    EXPECT_EQ(store.GetString(notUtf8), notUtf8);
    EXPECT_TRUE(store.HasKey("empty"));
    // A key read as a type it does not hold gets the default.
    EXPECT_EQ(store.GetInt("name", -5), -5);
    EXPECT_EQ(store.GetString("level", "d"), "d");
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
}

TEST(RecordPreferenceStoreTest, OnlySavedWritesReachTheRecordAndEachSaveIsOneWrite) {
    FakeStorage storage;
    {
        RecordPreferenceStore store(storage, kKey);
        store.SetInt("coins", 100);
        store.SetInt("level", 2);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(storage.writes, 1);
        EXPECT_TRUE(store.Save());  // nothing changed: nothing written
        EXPECT_EQ(storage.writes, 1);
        store.SetInt("coins", 300);
        // A deletion waits for Save just as a new value does, so the reloaded store still finds
        // level 2.
        store.DeleteKey("level");
        // A kill here: the record still holds the last Save.
        RecordPreferenceStore reloaded(storage, kKey);
        EXPECT_EQ(reloaded.GetInt("coins"), 100);
        EXPECT_EQ(reloaded.GetInt("level"), 2);
        ASSERT_TRUE(store.Save());
    }
    RecordPreferenceStore store(storage, kKey);
    EXPECT_EQ(store.GetInt("coins"), 300);
    EXPECT_FALSE(store.HasKey("level"));
    store.DeleteAll();
    // Emptying the store counts as a change; otherwise the next Save would skip the write and the
    // old values would return on reload.
    EXPECT_TRUE(store.hasUnsavedChanges());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(RecordPreferenceStore(storage, kKey).HasKey("coins"));
}

TEST(RecordPreferenceStoreTest, RefusedWriteKeepsTheChangesForTheNextSave) {
    FakeStorage storage;
    RecordPreferenceStore store(storage, kKey);
    store.SetInt("coins", 50);
    // Refusal starts only after construction, so the store is already persistent and just this
    // write fails.
    storage.refuseWrites = true;
    {
        LogCapture log;
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "refused"));
    }
    // A failed Save must not mark the changes as written. As a Save with nothing changed writes
    // nothing, the retry would then drop the 50.
    EXPECT_TRUE(store.hasUnsavedChanges());
    storage.refuseWrites = false;
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(RecordPreferenceStore(storage, kKey).GetInt("coins"), 50);
}

TEST(RecordPreferenceStoreTest, UnsoundRecordIsKeptAsideAndReadsGetTheirDefaults) {
    // The entries break at different depths, from the JSON itself down to a single value. Of those
    // with no remark, 9999999999 is well formed but beyond the int limit of 2147483647, and zz is
    // not a pair of hex digits.
    const char* unsound[] = {
        "{\"format\":1,\"values\":[[\"coins\",\"i\",5]",        // cut short
        "[1,2,3]",                                              // not a record
        "{\"format\":2,\"values\":[]}",                         // another format
        "{\"format\":1,\"values\":[[\"coins\",\"i\",\"5\"]]}",  // wrong kind of value
        "{\"format\":1,\"values\":[[\"coins\",\"i\",9999999999]]}",
        "{\"format\":1,\"values\":[[\"k\",\"s\",{\"hex\":\"zz\"}]]}",
        "",
    };
    for (const char* text : unsound) {
        SCOPED_TRACE(text);
        // A fresh storage per case keeps the count of two records below exact.
        FakeStorage storage;
        storage.records[kKey] = text;
        LogCapture log;
        RecordPreferenceStore store(storage, kKey);
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "is not a sound store"));
        // The store may still write because the old text was copied aside first.
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.GetInt("coins", 42), 42);
        // The unsound text is kept under a new key; the original stays until the next Save.
        ASSERT_EQ(storage.records.size(), 2u);
        // Relies on the records being in key order: the copy's key is kKey plus a suffix, so it
        // sorts right after kKey.
        const auto aside = std::next(storage.records.begin());
        // With a start position of 0, rfind can match only at the beginning, which makes this a
        // prefix test.
        EXPECT_EQ(aside->first.rfind(std::string(kKey) + ".corrupt-", 0), 0u);
        EXPECT_EQ(aside->second, text);
        store.SetInt("coins", 1);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(RecordPreferenceStore(storage, kKey).GetInt("coins"), 1);
    }
}

TEST(RecordPreferenceStoreTest, SecondUnsoundRecordInTheSameSecondGetsItsOwnName) {
    FakeStorage storage;
    // Building the store is enough to make the copy; no Save is needed. Both passes normally fall
    // within one second, so a name made from the time alone would let "garbage 1" replace "garbage
    // 0".
    for (int i = 0; i < 2; ++i) {
        storage.records[kKey] = "garbage " + std::to_string(i);
        RecordPreferenceStore store(storage, kKey);
    }
    // Both texts survive, whatever the clock did between them.
    int kept = 0;
    // The record under kKey still holds "garbage 1", so counting it too would give 3 instead of 2.
    for (const auto& [key, text] : storage.records)
        if (key != kKey && text.rfind("garbage ", 0) == 0) ++kept;
    EXPECT_EQ(kept, 2);
}

TEST(RecordPreferenceStoreTest, UnavailableStorageRunsInMemoryAndNeverOverwrites) {
    FakeStorage storage;
    storage.available_ = false;
    LogCapture log;
    RecordPreferenceStore store(storage, kKey);
    EXPECT_FALSE(store.persistent());
    store.SetInt("coins", 10);
    EXPECT_EQ(store.GetInt("coins"), 10);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(storage.writes, 0);

    // An unsound record that cannot be copied aside is left alone.
    FakeStorage full;
    full.records[kKey] = "not json";
    // Copying aside is itself a write, so it fails here. The store then stays in memory, because
    // saving would destroy the only copy of the old text.
    full.refuseWrites = true;
    {
        RecordPreferenceStore fullStore(full, kKey);
        EXPECT_FALSE(fullStore.persistent());
        fullStore.SetInt("coins", 3);
        EXPECT_FALSE(fullStore.Save());
    }
    full.refuseWrites = false;
    EXPECT_EQ(full.records[kKey], "not json");
}

}  // namespace
}  // namespace sw
