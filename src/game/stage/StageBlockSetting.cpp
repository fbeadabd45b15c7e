#include "game/stage/StageBlockSetting.h"

const StageBlockSetting* StageBlockSetting::Instance() {
    // The content cache is the kept instance; it reloads by itself once dropped.
    return sw::Content::Settings<StageBlockSetting>(StageBlockSettingResourceName);
}

const StageSetting* StageBlockSetting::GetStageSetting(const std::string& id) const {
    for (const StageSetting& setting : SettingList)
        if (setting.ID == id) return &setting;
    return nullptr;
}
