#pragma once

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/Reflection.h"
#include "game/stage/StageSetting.h"

// The named block-built courses and the two fixed block templates (settings asset
// "StageBlockSetting").
class StageBlockSetting {
public:
    static constexpr const char* StageBlockSettingResourceName = "StageBlockSetting";

    std::vector<StageSetting> SettingList;
    // The goal block.
    sw::TemplateRef GoalGrid;
    // A plain lead-in block, used before the first block and before the goal.
    sw::TemplateRef DummyGrid;

    static void Reflect(sw::Fields<StageBlockSetting>& f) {
        // A course naming a missing block is left out (an error names it), so a level
        // that names the course plays a random course instead.
        f.RowsField("SettingList", &StageBlockSetting::SettingList)
            .Field("GoalGrid", &StageBlockSetting::GoalGrid)
            .Field("DummyGrid", &StageBlockSetting::DummyGrid);
    }

    // Loaded on first use and kept; loaded again once the asset cache was dropped. Null (and
    // an error log) when the asset is missing or malformed.
    static const StageBlockSetting* Instance();

    // The first course whose ID equals `id` exactly; null for none.
    const StageSetting* GetStageSetting(const std::string& id) const;
};
