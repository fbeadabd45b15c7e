#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "data/AppData.h"
#include "data/Data.h"
#include "data/StaticValues.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ClearDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
}

// Reads what the game reads at start, through the store as the game sees it.
void ReadProgress() {
    Data::CurrentLevel();
    Data::Coin();
    Data::MysteriousPercent();
    Data::SelectSkin();
    Data::Skin();
    StaticValues::PlayData();
    AppData::ResetInstance();
    AppData::Instance();
    AppData::ResetInstance();
}

constexpr const char* kProbeKey = "FuzzProbe";
constexpr int kProbeValue = 424242;

// The input is the store's file as found at start (damaged or not). Opening it must never
// crash, and what is saved after it opened must be there at the next start.
void FuzzPrefsOpen(const uint8_t* data, size_t size) {
    FuzzWorld::Enter();
    const std::filesystem::path dir = FuzzWorld::ScratchDir() / "prefs";
    ClearDir(dir);
    const std::filesystem::path file = dir / sw::PreferenceStore::kFileName;
    WriteFile(file, std::string(reinterpret_cast<const char*>(data), size));
    bool persistent = false;
    {
        sw::PreferenceStore store(file);
        sw::Prefs::Use(&store);
        ReadProgress();
        store.SetInt(kProbeKey, kProbeValue);
        persistent = store.persistent() && store.Save();
        sw::Prefs::Use(nullptr);
    }
    if (persistent) {
        sw::PreferenceStore again(file);
        if (!again.persistent() || again.GetInt(kProbeKey) != kProbeValue) std::abort();
    }
}

// Stores as the game leaves them, then damaged the ways a disk or a kill damages a file.
void WritePrefsSeeds(const std::filesystem::path& out) {
    const std::filesystem::path dir = out / "make";
    ClearDir(dir);
    const std::filesystem::path file = dir / sw::PreferenceStore::kFileName;
    {
        sw::PreferenceStore store(file);
        store.SetInt("CurrentLevel", 20);
        store.SetInt("Coin", 360);
        store.SetInt("MysteriousPercent", 68);
        store.SetFloat("PlayerSpeedZ", 6.0f);
        store.SetString("SelectSkin", "BREAD_03");
        store.SetString("HaveSkin", R"({"HaveSkin":["BREAD_01","FACE_01","BREAD_03"]})");
        store.SetString("HCG.PlayData",
                        R"({"details":[{"Level":1,"PlayCount":2},{"Level":2,"PlayCount":1}]})");
        store.SetString("AppData", R"({"id":"fuzz-device","str_stoneNum":"999","volume":1.0})");
        store.Save();
    }
    const std::string sound = ReadFile(file);
    std::filesystem::remove_all(dir);
    auto seed = [&](const char* name, std::string bytes) { WriteFile(out / name, bytes); };
    seed("sound.db", sound);
    seed("empty.db", "");
    seed("half.db", sound.substr(0, sound.size() / 2));
    seed("header-only.db", sound.substr(0, 100));
    std::string zeroedHeader = sound;
    std::fill(zeroedHeader.begin(), zeroedHeader.begin() + 16, '\0');
    seed("zeroed-header.db", zeroedHeader);
    std::string badPage = sound;
    for (size_t i = sound.size() / 2; i < std::min(sound.size(), sound.size() / 2 + 512); ++i)
        badPage[i] = static_cast<char>(0xA5 ^ i);
    seed("garbage-page.db", badPage);
    std::string badSize = sound;
    if (badSize.size() > 17) badSize[16] = '\x03';  // a page size that is not a power of two
    seed("bad-page-size.db", badSize);
    seed("text.db", "SQLite format 3\nnot really\n");
}

}  // namespace

SW_FUZZ_TARGET(prefs_open, FuzzPrefsOpen, WritePrefsSeeds)
