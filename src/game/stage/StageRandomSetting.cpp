#include "game/stage/StageRandomSetting.h"

const StageRandomSetting* StageRandomSetting::Instance() {
    // The content cache is the kept instance; it reloads by itself once dropped.
    return sw::Content::Settings<StageRandomSetting>(StageRandomSettingResourceName);
}
