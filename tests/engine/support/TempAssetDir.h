#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/content/Content.h"

namespace sw::test {

// A private asset root for one test: files written under it, the previous root (and the
// content caches) restored afterwards.
class TempAssetDir {
public:
    TempAssetDir() : previous_(Content::AssetRoot()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sw_assets_XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        Content::SetAssetRoot(root_);
    }
    ~TempAssetDir() {
        Content::SetAssetRoot(previous_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssetDir(const TempAssetDir&) = delete;
    TempAssetDir& operator=(const TempAssetDir&) = delete;

    // Writes <root>/<relativePath> (parent folders made as needed).
    void Write(const std::string& relativePath, const std::string& text) const {
        const std::filesystem::path file = root_ / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
};

}  // namespace sw::test
