/*
 * Reads and writes the language choice and the play counters in the stored preferences. Play
 * counters can lie in two layouts: one whole record under PlayData::kKey, and blocks of levels
 * under the keys PlayBlockKey makes. Reads look at both, and a block's entry wins over the whole
 * record's. Writing one level first moves the whole record into blocks, while writing the whole
 * record removes the blocks, so one layout is left after either write.
 */
#include "data/StaticValues.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <string>

#include "data/Data.h"
#include "data/DataType.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace {

// The stored language number that means "follow the device".
constexpr int kFollowDevice = -1;

}  // namespace

sw::SystemLanguage StaticValues::CurrentLanguage() {
    const int stored = Data::GetValue<int>(DataType::CurrentLanguage);
    if (stored == kFollowDevice) return sw::Platform::Device().Language();
    // Numbers from 0 up to and including Unknown are accepted; the check comes before the cast so
    // that no value outside the enum reaches callers.
    if (stored < 0 || stored > static_cast<int>(sw::SystemLanguage::Unknown)) {
        sw::Log::Warning("Save data \"CurrentLanguage\" holds " + std::to_string(stored) +
                         ", which names no language; following the device");
        return sw::Platform::Device().Language();
    }
    return static_cast<sw::SystemLanguage>(stored);
}

void StaticValues::SetCurrentLanguage(sw::SystemLanguage value) {
    Data::SetValue(DataType::CurrentLanguage, static_cast<int>(value));
}

namespace {

const std::string kPlayBlockPrefix = std::string(::PlayData::kKey) + ".";

// Level 1 starts block 0, so levels 1 to 100 give block 0 and level 101 gives block 1. Plain
// integer division would round level 0 (offset -1) up to block 0; the second branch rounds down
// instead: -((1 + 99) / 100) = -1. The 64-bit offset keeps the subtraction from overflowing at the
// lowest int.
std::string PlayBlockKey(int level) {
    const int64_t offset = static_cast<int64_t>(level) - 1;
    const int64_t size = StaticValues::kPlayBlockLevels;
    const int64_t block = offset >= 0 ? offset / size : -((-offset + size - 1) / size);
    return kPlayBlockPrefix + std::to_string(block);
}

// Accepts digits with an optional leading minus after the prefix, so named keys that share the
// prefix are neither read as blocks nor deleted with them.
bool IsPlayBlockKey(const std::string& key) {
    if (key.size() <= kPlayBlockPrefix.size()) return false;
    for (size_t i = kPlayBlockPrefix.size(); i < key.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(key[i])) &&
            !(i == kPlayBlockPrefix.size() && key[i] == '-'))
            return false;
    return true;
}

// The record under `key`; no details when it is absent or unreadable.
::PlayData ReadPlayRecord(const std::string& key) {
    ::PlayData data;
    const std::string text = sw::Prefs::GetString(key, "");
    if (SaveRecordText::Parse(key, text, data) != SaveRecordText::Result::Read) return {};
    return data;
}

void WritePlayRecord(const std::string& key, const ::PlayData& value) {
    // Must come before SetString, which overwrites the text that is to be kept.
    SaveRecordText::KeepUnreadable(key, ::PlayData{});
    sw::Prefs::SetString(key, SaveRecordText::Dump(value.ToJson()));
}

PlayDataDetail* Find(::PlayData& data, int level) {
    for (PlayDataDetail& d : data.details)
        if (d.Level == level) return &d;
    return nullptr;
}

// A whole record stored by an earlier version goes into the blocks, in the same save.
void MoveWholeRecordToBlocks() {
    if (!sw::Prefs::HasKey(::PlayData::kKey)) return;
    const ::PlayData whole = ReadPlayRecord(::PlayData::kKey);
    std::map<std::string, ::PlayData> blocks;
    for (const PlayDataDetail& d : whole.details) {
        const std::string key = PlayBlockKey(d.Level);
        auto it = blocks.find(key);
        // The stored block is loaded on first use, so levels already in it survive the rewrite
        // below.
        if (it == blocks.end()) it = blocks.emplace(key, ReadPlayRecord(key)).first;
        // A level the block already has keeps the block's count, the same precedence as in
        // PlayData() and PlayCount().
        if (!Find(it->second, d.Level)) it->second.details.push_back(d);
    }
    for (const auto& [key, block] : blocks) WritePlayRecord(key, block);
    // An unreadable text is kept under its backup key, never dropped.
    SaveRecordText::KeepUnreadable(::PlayData::kKey, ::PlayData{});
    sw::Prefs::DeleteKey(::PlayData::kKey);
}

}  // namespace

::PlayData StaticValues::PlayData() {
    ::PlayData data = ReadPlayRecord(::PlayData::kKey);
    for (const std::string& key : sw::Prefs::Keys(kPlayBlockPrefix)) {
        if (!IsPlayBlockKey(key)) continue;
        for (const PlayDataDetail& d : ReadPlayRecord(key).details) {
            if (PlayDataDetail* known = Find(data, d.Level))
                *known = d;
            else
                data.details.push_back(d);
        }
    }
    return data;
}

void StaticValues::SetPlayData(const ::PlayData& value) {
    // Blocks left in place would override the new record at the next PlayData() call.
    for (const std::string& key : sw::Prefs::Keys(kPlayBlockPrefix))
        if (IsPlayBlockKey(key)) sw::Prefs::DeleteKey(key);
    WritePlayRecord(::PlayData::kKey, value);
    sw::Prefs::Save();
}

int StaticValues::PlayCount(int level, bool* known) {
    ::PlayData block = ReadPlayRecord(PlayBlockKey(level));
    const PlayDataDetail* detail = Find(block, level);
    ::PlayData whole;
    // The whole record is parsed only when the block lacks the level. It is held outside this
    // branch because detail points into it until the return.
    if (!detail && sw::Prefs::HasKey(::PlayData::kKey)) {
        whole = ReadPlayRecord(::PlayData::kKey);
        detail = Find(whole, level);
    }
    if (known) *known = detail != nullptr;
    return detail ? detail->PlayCount : 0;
}

void StaticValues::SetPlayCount(int level, int playCount) {
    // Has to run before the block is read: a copy read earlier would lack the levels moved in here
    // and would erase them when written back.
    MoveWholeRecordToBlocks();
    const std::string key = PlayBlockKey(level);
    ::PlayData block = ReadPlayRecord(key);
    if (PlayDataDetail* detail = Find(block, level))
        detail->PlayCount = playCount;
    else
        block.details.push_back(PlayDataDetail{level, playCount});
    WritePlayRecord(key, block);
    sw::Prefs::Save();
}

::ThirdPartyManager* StaticValues::ThirdPartyManager() {
    return s_thirdPartyObject ? s_thirdPartyManager : nullptr;
}
