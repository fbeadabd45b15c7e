/*
 * Reads and writes the process-wide values straight from their stores, without caching. Language
 * goes through Data as a number; play counters go through SaveRecordText and the preference store.
 */
#include "data/StaticValues.h"

#include "data/Data.h"
#include "data/DataType.h"
#include "engine/platform/Platform.h"

namespace {

// The stored language number that means "follow the device".
constexpr int kFollowDevice = -1;

}  // namespace

sw::SystemLanguage StaticValues::CurrentLanguage() {
    const int stored = Data::GetValue<int>(DataType::CurrentLanguage);
    if (stored == kFollowDevice) return sw::Platform::Device().Language();
    return static_cast<sw::SystemLanguage>(stored);
}

void StaticValues::SetCurrentLanguage(sw::SystemLanguage value) {
    Data::SetValue(DataType::CurrentLanguage, static_cast<int>(value));
}

::PlayData StaticValues::PlayData() {
    ::PlayData data;
    const std::string text = sw::Prefs::GetString(::PlayData::kKey, "");
    if (SaveRecordText::Parse(::PlayData::kKey, text, data) != SaveRecordText::Result::Read)
        return ::PlayData{};
    return data;
}

// The order counts: KeepUnreadable looks at the old text under this key, so it has to run before
// SetString replaces it. The one Save covers both the backup and the new text.
void StaticValues::SetPlayData(const ::PlayData& value) {
    SaveRecordText::KeepUnreadable(::PlayData::kKey, ::PlayData{});
    sw::Prefs::SetString(::PlayData::kKey, SaveRecordText::Dump(value.ToJson()));
    sw::Prefs::Save();
}

::ThirdPartyManager* StaticValues::ThirdPartyManager() {
    // The handle is tested first because the raw pointer is not cleared when the object dies.
    return s_thirdPartyObject ? s_thirdPartyManager : nullptr;
}
