/*
 * Feeds arbitrary bytes to the content loader through three fuzz targets: a scene, a template and
 * a settings asset. Each run enters the shared world, which is set up on the first call only,
 * writes the input into the mirrored asset root and has sw::Content load it by name. Scene and
 * template inputs use a name of their own, which the next input overwrites. A settings input
 * stands in for a real asset, which is put back after the read.
 */
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzTarget.h"
#include "data/HapticSetting.h"
#include "data/LocalizationData.h"
#include "data/LocalizationTable.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/publisher/PublisherSimulationSetting.h"
#include "game/skins/BreadSkinPageSetting.h"
#include "game/skins/BreadSkinSetting.h"
#include "game/skins/FaceSkinPageSetting.h"
#include "game/skins/FaceSkinSetting.h"
#include "game/skins/MysteriousSkinSetting.h"
#include "game/skins/RewardSetting.h"
#include "game/skins/SkinPriceSetting.h"
#include "game/stage/StageBlockSetting.h"
#include "game/stage/StageOrderSetting.h"
#include "game/stage/StageRandomSetting.h"
#include "publisher/PublisherContactSetting.h"
#include "publisher/SdkControllerSetting.h"
#include "services/ApplicationSetting.h"
#include "services/LocalPushMessage.h"

namespace {

// The input is a scene of its own beside the real ones; its templates are the real ones.
void FuzzScene(const uint8_t* data, size_t size) {
    FuzzWorld::Enter();
    // The name is the same on every run, so this relies on WriteAsset dropping the parsed files: a
    // cached earlier input could otherwise answer for this one.
    FuzzWorld::WriteAsset("scenes/Fuzz.json", data, size);
    // Owns the root objects handed back, so they are destroyed on return and do not pile up from
    // run to run.
    std::vector<std::unique_ptr<sw::GameObject>> roots;
    std::string error;
    sw::Content::BuildScene("Fuzz", roots, error);
}

void FuzzTemplate(const uint8_t* data, size_t size) {
    FuzzWorld::Enter();
    FuzzWorld::WriteAsset("prefabs/Fuzz.json", data, size);
    std::string error;
    sw::Content::BuildTemplate("Fuzz", error);
}

template <typename T>
std::pair<std::string, std::function<void(const std::string&)>> Asset(const char* name) {
    // Only the type is fixed in the reader; the name comes in as its argument, so nothing is
    // captured.
    return {name, [](const std::string& n) { sw::Content::Settings<T>(n); }};
}

// Every settings asset the game reads, by name, with the type it is read as.
const std::vector<std::pair<std::string, std::function<void(const std::string&)>>>& Assets() {
    static const std::vector<std::pair<std::string, std::function<void(const std::string&)>>>
        assets = {
            Asset<ApplicationSetting>(ApplicationSetting::kAssetName),
            Asset<BreadSkinPageSetting>(BreadSkinPageSetting::kResourceName),
            Asset<BreadSkinSetting>(BreadSkinSetting::kResourceName),
            Asset<FaceSkinPageSetting>(FaceSkinPageSetting::kResourceName),
            Asset<FaceSkinSetting>(FaceSkinSetting::kResourceName),
            Asset<HapticSetting>(HapticSetting::kAssetName),
            Asset<LocalPushMessage>("LocalPushMessage_01"),
            Asset<MysteriousSkinSetting>(MysteriousSkinSetting::kResourceName),
            Asset<PublisherContactSetting>(PublisherContactSetting::kAssetName),
            Asset<sw::PublisherSimulationSetting>("PublisherSimulation"),
            Asset<RewardSetting>(RewardSetting::kResourceName),
            Asset<SdkControllerSetting>("SdkControllerSetting"),
            Asset<SkinPriceSetting>(SkinPriceSetting::kResourceName),
            Asset<StageBlockSetting>(StageBlockSetting::StageBlockSettingResourceName),
            Asset<StageOrderSetting>(StageOrderSetting::StageOrderSettingResourceName),
            Asset<StageRandomSetting>(StageRandomSetting::StageRandomSettingResourceName),
            Asset<LocalizationTable::Index>(LocalizationTable::kIndexName),
            Asset<LocalizationTable>("Localization/English"),
        };
    return assets;
}

// The input's first line names the settings asset ("RewardSetting"); the rest is its text.
void FuzzSettings(const uint8_t* data, size_t size) {
    FuzzWorld::Enter();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    // Without a newline there is no name to look up, so the input is dropped before anything is
    // written.
    if (newline == std::string_view::npos) return;
    const std::string name(input.substr(0, newline));
    for (const auto& [asset, read] : Assets()) {
        // The match is exact, and the path below is built from a listed name: an unknown one
        // writes no file.
        if (asset != name) continue;
        const std::string file = "settings/" + asset + ".json";
        // Skips the name and its newline: "RewardSetting", a newline and "{}" make 16 bytes with
        // the newline at 13, so 2 bytes are written from offset 14.
        FuzzWorld::WriteAsset(file, data + newline + 1, size - newline - 1);
        read(asset);
        FuzzWorld::RestoreAsset(file);
        return;
    }
}

}  // namespace

// Registration runs during static initialisation; no seed writer is passed, so writeSeeds stays
// null.
SW_FUZZ_TARGET(content_scene, FuzzScene)
SW_FUZZ_TARGET(content_template, FuzzTemplate)
SW_FUZZ_TARGET(content_settings, FuzzSettings)
