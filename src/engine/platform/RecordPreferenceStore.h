#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/IPreferenceStore.h"

namespace sw {

// A key-value storage of text records that writes one record whole or not at all (the
// browser's local storage). Unavailable storage (disabled, private browsing) reads nothing.
class IRecordStorage {
public:
    virtual ~IRecordStorage() = default;
    virtual bool available() const = 0;
    // Nullopt when the record does not exist (or the storage is unavailable).
    virtual std::optional<std::string> Read(const std::string& key) const = 0;
    // False when the storage refused it (full, unavailable); the old record then stays.
    virtual bool Write(const std::string& key, const std::string& text) = 0;
};

// The preferences as one JSON record in a record storage, with the file store's rules (see
// PreferenceStore): typed values, reads from memory, writes kept until Save, which replaces
// the record in one write, so a reload sees the last successful Save and never a mix. Floats,
// keys and strings come back bit for bit (texts that are not UTF-8 are kept as hex). A record
// that is not a sound store is copied aside as "<key>.corrupt-YYYYMMDD-HHMMSS[-N]" (never
// dropped), an error names both, and the store starts empty, so every read gets its declared
// default. Unavailable storage leaves the store in memory only: Save fails.
class RecordPreferenceStore : public IPreferenceStore {
public:
    static constexpr int kFormat = 1;

    RecordPreferenceStore(IRecordStorage& storage, std::string key);
    ~RecordPreferenceStore() override;
    RecordPreferenceStore(const RecordPreferenceStore&) = delete;
    RecordPreferenceStore& operator=(const RecordPreferenceStore&) = delete;

    bool persistent() const override { return persistent_; }
    const std::string& key() const { return key_; }

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool HasKey(std::string_view key) const override;
    // The keys that begin with `prefix`, in order.
    std::vector<std::string> Keys(std::string_view prefix) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Writes the whole record; true on success (at once when nothing changed). On failure
    // the error is logged and the changes stay for the next Save.
    bool Save() override;
    bool hasUnsavedChanges() const { return dirty_; }
    // True from a refused write until a Save succeeds.
    bool lastSaveFailed() const override { return lastSaveFailed_; }

    // The record text of these values (for tests and diagnostics).
    std::string Serialise() const;

private:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    // False, with the reason, when the text is not a record of this store.
    static bool Parse(const std::string& text, Values& out, std::string& reason);
    void CopyAside(const std::string& text, const std::string& reason);
    void Set(std::string_view key, Value value);

    IRecordStorage& storage_;
    std::string key_;
    Values values_;
    bool persistent_ = false;
    bool dirty_ = false;
    bool lastSaveFailed_ = false;
};

}  // namespace sw
