#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/platform/RecordPreferenceStore.h"

namespace sw::test {

// A record storage in memory that can refuse writes or be unavailable, as a browser's can.
class FakeStorage : public IRecordStorage {
public:
    bool available() const override { return available_; }
    std::optional<std::string> Read(const std::string& key) const override {
        auto it = records.find(key);
        if (!available_ || it == records.end()) return std::nullopt;
        return it->second;
    }
    bool Write(const std::string& key, const std::string& text) override {
        if (!available_ || refuseWrites) return false;
        records[key] = text;
        ++writes;
        return true;
    }

    std::map<std::string, std::string> records;
    bool available_ = true;
    bool refuseWrites = false;
    int writes = 0;
};

}  // namespace sw::test
