#pragma once

#include <vector>

#include "data/PlayDataDetail.h"
#include "data/SaveRecordText.h"

// The per-level play counters, stored as {"details":[{"Level":1,"PlayCount":2},...]} under
// "HCG.PlayData" (StaticValues::PlayData). At most one detail per level.
struct PlayData {
    static constexpr const char* kKey = "HCG.PlayData";

    std::vector<PlayDataDetail> details;

    SaveRecordText::Json ToJson() const;
    static bool FromJson(const SaveRecordText::Json& json, PlayData& out);
};
