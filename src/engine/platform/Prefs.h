#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

class IPreferenceStore;

// The game's preferences: a static facade over the store the app opens at start (Open) and
// closes at exit (Close): the desktop's PreferenceStore file or the browser's
// RecordPreferenceStore; tests may lend their own store (Use). Used before any
// store is open, it logs one error and acts as an empty store in memory that saves nothing.
// Main thread only. See PreferenceStore for types, defaults and durability.
class Prefs {
public:
    // Opens the platform's store (the data folder's file, the browser's record), a file of
    // the desktop's, or a given store, closing (and saving) the one open before; true when
    // the values are backed by storage.
    static bool Open();
    static bool Open(const std::filesystem::path& file);
    static bool Open(std::unique_ptr<IPreferenceStore> store);
    // Lends a store the caller keeps alive until Close or another Open/Use; nullptr detaches.
    static void Use(IPreferenceStore* store);
    // Saves and closes an opened store; detaches a lent one.
    static void Close();
    static bool IsOpen();

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    // The stored keys that start with `prefix`, in byte order.
    static std::vector<std::string> Keys(std::string_view prefix);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Commits every write so far in one transaction; inside a Transaction it only waits for
    // the Transaction's end.
    static bool Save();
    // True while this session's progress cannot reach the file: the store is read-only, runs
    // in memory, or its last save failed (the writes wait in memory for the next save).
    static bool SavesFailing();
    // The one line a window shows while SavesFailing, else null; a kept text.
    static const char* SaveNotice();
    // Copies the write-ahead log into the file soon, on the store's own thread.
    static void RequestCheckpoint();

    // The writes of one player action (a won level, a purchase): while one is open, Save does
    // nothing, and the end of the outermost one saves them all in one commit, so a kill leaves
    // either none or all of them. Main thread only; nests.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

private:
    static IPreferenceStore& Store();
    // The platform's store for use before Open: in memory, saving nothing.
    static std::unique_ptr<IPreferenceStore> MakeUnsavedStore();
};

}  // namespace sw
