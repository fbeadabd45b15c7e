#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "engine/content/Content.h"

namespace sw::test {

// The asset root of one test: an empty folder, or a copy of the game's assets a test may
// change; the real root is back at the end.
class AssetFolder {
public:
    enum class Start { Empty, CopyOfGame };

    explicit AssetFolder(Start start = Start::Empty) : folder_("sw-assets") {
        previous_ = Content::AssetRoot();
        if (start == Start::CopyOfGame)
            std::filesystem::copy(previous_, root(), std::filesystem::copy_options::recursive);
        Content::SetAssetRoot(root());
        Content::ClearCaches();
    }
    ~AssetFolder() {
        Content::SetAssetRoot(previous_);
        Content::ClearCaches();
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    // Writes a file below the root and drops the parsed files, so the next load reads it.
    void Write(const std::string& relative, const std::string& text) const {
        const auto path = root() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        Content::ClearCaches();
    }
    const std::filesystem::path& root() const { return folder_.path(); }

private:
    TempDir folder_;
    std::filesystem::path previous_;
};

}  // namespace sw::test
