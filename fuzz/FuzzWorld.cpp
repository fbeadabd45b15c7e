#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "FuzzTarget.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"

std::vector<FuzzTarget>& FuzzTargets() {
    static std::vector<FuzzTarget> targets;
    return targets;
}

const FuzzTarget* FindFuzzTarget(const std::string& name) {
    for (const FuzzTarget& t : FuzzTargets())
        if (name == t.name) return &t;
    return nullptr;
}

namespace FuzzWorld {

namespace {

// Made once and never destroyed: the game's statics may outlive any destructor run at exit.
struct World {
    std::filesystem::path real;
    std::filesystem::path root;
    std::filesystem::path scratch;
    std::unique_ptr<sw::Engine> engine;
    std::unique_ptr<sw::PreferenceStore> prefs;
    // A fixed id: nothing is written to the user's data folder.
    std::unique_ptr<sw::DesktopDevice> device;
};

World& TheWorld() {
    static World* world = new World;
    return *world;
}

void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(TheWorld().root.parent_path(), ec);
}

// Every real asset folder mirrored by links, one per entry, so the input's own file can
// stand beside (or in place of) the real ones without touching them.
void Mirror(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        const auto target = to / entry.path().filename();
        if (entry.is_directory())
            Mirror(entry.path(), target);
        else
            std::filesystem::create_symlink(entry.path(), target);
    }
}

}  // namespace

void Enter() {
    World& w = TheWorld();
    if (w.engine) return;
    sw::Log::SetConsoleEnabled(std::getenv("SW_FUZZ_LOG") != nullptr);
    w.real = sw::Content::AssetRoot();
    // In memory where there is such a folder: a store's every save waits for the disk.
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (temp / "sw-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    w.root = std::filesystem::path(pattern) / "assets";
    w.scratch = std::filesystem::path(pattern) / "scratch";
    std::filesystem::create_directories(w.scratch);
    std::atexit(RemoveFolder);
    Mirror(w.real, w.root);
    sw::Content::SetAssetRoot(w.root);
    sw::DesktopDeviceOptions fixed;
    fixed.idSource = sw::DeviceIdSource::Fixed;
    fixed.fixedId = "fuzz-device";
    w.device = std::make_unique<sw::DesktopDevice>(fixed);
    sw::Platform::Install<sw::IDevice>(w.device.get());
    w.prefs = std::make_unique<sw::PreferenceStore>();
    sw::Prefs::Use(w.prefs.get());
    w.engine = std::make_unique<sw::Engine>();
}

std::filesystem::path AssetPath(const std::string& relative) {
    return TheWorld().root / relative;
}

void WriteAsset(const std::string& relative, const uint8_t* data, size_t size) {
    const auto path = AssetPath(relative);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    sw::Content::ClearCaches();
}

void RestoreAsset(const std::string& relative) {
    World& w = TheWorld();
    const auto path = AssetPath(relative);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (std::filesystem::exists(w.real / relative, ec))
        std::filesystem::create_symlink(w.real / relative, path, ec);
    sw::Content::ClearCaches();
}

std::filesystem::path ScratchDir() {
    return TheWorld().scratch;
}

}  // namespace FuzzWorld
