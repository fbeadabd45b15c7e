#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"

namespace sw::test {

// A preference store lent to sw::Prefs while it lives: in memory, or a file (which Restart
// closes and opens again, as the next launch does).
class LentStore {
public:
    LentStore() : store_(std::make_unique<PreferenceStore>()) { Prefs::Use(store_.get()); }
    explicit LentStore(std::filesystem::path file) : file_(std::move(file)) { Open(); }
    ~LentStore() {
        Prefs::Close();
        store_.reset();
    }
    LentStore(const LentStore&) = delete;
    LentStore& operator=(const LentStore&) = delete;

    PreferenceStore& store() { return *store_; }
    const std::filesystem::path& file() const { return file_; }

    void Restart() {
        Prefs::Close();
        store_.reset();
        Open();
    }

private:
    void Open() {
        store_ = std::make_unique<PreferenceStore>(file_);
        EXPECT_TRUE(store_->persistent()) << file_;
        Prefs::Use(store_.get());
    }

    std::filesystem::path file_;
    std::unique_ptr<PreferenceStore> store_;
};

}  // namespace sw::test
