#pragma once

#include "engine/platform/RecordPreferenceStore.h"

namespace sw {

// The browser's local storage: kept across reloads and closed tabs, one synchronous
// setItem per record, so a record is replaced whole or not at all.
class LocalStorage : public IRecordStorage {
public:
    LocalStorage();
    bool available() const override { return available_; }
    std::optional<std::string> Read(const std::string& key) const override;
    bool Write(const std::string& key, const std::string& text) override;

private:
    bool available_ = false;
};

}  // namespace sw
