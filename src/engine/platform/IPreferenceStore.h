#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sw {

// What sw::Prefs asks of the store behind it: the desktop's SQLite file (PreferenceStore) or
// the browser's record (RecordPreferenceStore). Each keeps its own storage and durability;
// both hold typed values, serve reads from memory and keep writes until Save.
class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;

    // True when the values are backed by storage that outlives the session.
    virtual bool persistent() const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // The keys that start with `prefix`, in byte order.
    virtual std::vector<std::string> Keys(std::string_view prefix) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Makes every write so far durable at once; true on success (at once when nothing
    // changed), false for a store in memory only. A failure keeps the writes for the next.
    virtual bool Save() = 0;
    // True from a failed Save until one succeeds.
    virtual bool lastSaveFailed() const = 0;
    // Folds written-ahead changes into the main storage soon (nothing to do for a store
    // written whole at each save).
    virtual void RequestCheckpoint() {}
};

}  // namespace sw
