#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/IPreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sw {

class WalCheckpointer;

// Persistent key-value preferences in one SQLite file.
//
// - A key holds one value: an int, a float or a string. Setting a key with another type
//   replaces it; reading it as a type it does not hold returns the default. Ints are 32-bit;
//   floats come back bit for bit (a NaN as a quiet NaN); keys and strings are any bytes.
// - Reads are served from memory (every row is loaded at open).
// - Writes stay in memory until Save, which commits all of them in one transaction: after a
//   crash or a kill the file holds the values of the last successful Save, never a mix.
//   Closing the store normally (destructor) saves once more.
// - A file that cannot be opened or is not a sound store is moved aside (never overwritten or
//   deleted) as "<name>.corrupt-YYYYMMDD-HHMMSS[-N]", an error names both files, and a fresh
//   store starts. When the file cannot be used for another reason (locked by another process,
//   read-only, no space) it is left alone and the store runs in memory only: Save fails.
// - One thread uses a store; only its checkpoints run on a thread of their own.
class PreferenceStore : public IPreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.db";

    struct Options {
        // Log frames (one page each) not yet copied back that wake the background checkpoint.
        int checkpointPages;
        // How long a Save waits for another process holding the file.
        int busyTimeoutMs;
    };
    static Options DefaultOptions();

    // The store in the data folder (DataDirectory).
    static std::filesystem::path DefaultPath();

    // In memory only: nothing is read or written; Save returns false.
    PreferenceStore();
    explicit PreferenceStore(std::filesystem::path file);
    PreferenceStore(std::filesystem::path file, const Options& options);
    ~PreferenceStore() override;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // True when the values are backed by the file.
    bool persistent() const override { return db_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool HasKey(std::string_view key) const override;
    // The keys that start with `prefix`, in byte order.
    std::vector<std::string> Keys(std::string_view prefix) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Makes every write so far durable in one transaction; true on success (at once when
    // nothing changed), false for a store in memory only. On failure the error is logged and
    // the writes stay pending for the next Save.
    bool Save() override;
    bool hasUnsavedChanges() const { return deleteAllPending_ || !pending_.empty(); }
    // True from a failed Save until one succeeds.
    bool lastSaveFailed() const override { return lastSaveFailed_; }

    // Wakes the background checkpoint now, whatever the log's size (after a won level).
    void RequestCheckpoint() override;
    // Background checkpoints finished so far (diagnostics and tests).
    int checkpointsCompleted() const;

private:
    using Value = std::variant<int, float, std::string>;
    enum class OpenResult { Ok, Corrupt, Unavailable };

    void Open();
    OpenResult TryOpen(std::string& reason);
    OpenResult LoadRows(sqlite3* db, std::string& reason);
    // The file's values through a connection that writes nothing; false when none reads.
    bool LoadReadOnly(std::string& error);
    bool LoadCopy(const std::function<bool(const std::string&)>& load);
    // Keeps a value that is about to be lost under "<key>.corrupt".
    void KeepAside(const std::string& key, const std::string& text);
    void CloseDatabase();
    bool MoveAside(std::filesystem::path& aside, std::string& reason);
    void Set(std::string_view key, Value value);
    bool WriteRow(const std::string& key, const std::optional<Value>& value);
    void ReportCheckpointErrors();
    // Compares the file's save number with the one recorded beside it (a lost log shows).
    void CheckSaveRecord();
    void WriteSaveRecord();
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);

    std::filesystem::path path_;
    Options options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    // Writes since the last Save; an empty optional deletes the key.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool deleteAllPending_ = false;
    bool lastSaveFailed_ = false;
    long long saveGeneration_ = 0;
    int saveRecord_ = -1;
    // Which of the -wal, -journal, -shm and -saved files were there before this open.
    bool sidecarsBefore_[4] = {};
    std::unique_ptr<WalCheckpointer> checkpointer_;
};

}  // namespace sw
