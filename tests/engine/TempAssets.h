/*
 * Gives a test its own folder as asset root for as long as the object lives, with Write to fill
 * it.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/content/Content.h"

// A throw-away asset root for one test; restores the real one afterwards.
class TempAssets {
public:
    TempAssets() {
        previous_ = sw::Content::AssetRoot();
        // The process id separates test processes running side by side, the counter separates
        // instances within one.
        root_ = std::filesystem::temp_directory_path() /
                ("sw-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(root_);
        sw::Content::SetAssetRoot(root_);
    }
    ~TempAssets() {
        sw::Content::SetAssetRoot(previous_);
        std::error_code ec;
        // The error_code overload does not throw on a file system error, which matters in a
        // destructor.
        std::filesystem::remove_all(root_, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        const auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_, previous_;
    static inline int counter_ = 0;
};
