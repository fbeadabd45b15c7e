#pragma once

#include <cstdint>
#include <vector>

#include "data/DefaultValueAttribute.h"

// Every save-data key, in value order: KEY(name, default). The default's C++ type decides how
// the value is stored; the key text is the name.
#define STACKWICH_DATA_TYPES(KEY)                  \
    KEY(Seed, "0")                                 \
    KEY(CurrentLevel, 1)                           \
    KEY(IsSoundOn, true)                           \
    KEY(IsVibrationOn, true)                       \
    KEY(CurrentLanguage, -1)                       \
    KEY(GdprAnalyticsSupport, false)               \
    KEY(GdprAdvertising, false)                    \
    KEY(GdprCheckState, 0)                         \
    KEY(Coin, 0)                                   \
    KEY(MysteriousPercent, 0)                      \
    KEY(SelectSkin, "BREAD_01")                    \
    KEY(HaveSkin, "{\"HaveSkin\":[\"BREAD_01\"]}") \
    KEY(SelectFace, "FACE_01")

enum class DataType : int32_t {
#define STACKWICH_DATA_TYPE_MEMBER(key, defaultValue) key,
    STACKWICH_DATA_TYPES(STACKWICH_DATA_TYPE_MEMBER)
#undef STACKWICH_DATA_TYPE_MEMBER
};

template <>
struct EnumMetadata<DataType> {
    // Save-data keys are not listed in the debug panel: one sort priority, no display name.
    static constexpr int kSortPriority = 100;
    static const std::vector<EnumMember>& Members();
};
