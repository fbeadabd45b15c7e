/*
 * Turns the play counters into JSON and back. Reading is all or nothing: details are collected in
 * a local list and moved into the result only after the last one was accepted, so a bad item
 * leaves the caller's record as it was.
 */
#include "data/PlayData.h"

#include <limits>

namespace {

// True with `out` untouched when the member is absent; false when it is not an integer or does not
// fit an int.
bool ReadInt(const SaveRecordText::Json& object, const char* name, int& out) {
    const auto it = object.find(name);
    if (it == object.end()) return true;
    // Unsigned numbers are tested first because a huge one would turn negative as a long long.
    // 3000000000 is above 2147483647 and is refused here.
    if (it->is_number_unsigned()) {
        const auto value = it->get<unsigned long long>();
        if (value > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(value);
        return true;
    }
    if (!it->is_number_integer()) return false;
    const auto value = it->get<long long>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

SaveRecordText::Json PlayData::ToJson() const {
    SaveRecordText::Json list = SaveRecordText::Json::array();
    for (const PlayDataDetail& detail : details)
        list.push_back({{"Level", detail.Level}, {"PlayCount", detail.PlayCount}});
    SaveRecordText::Json json = SaveRecordText::Json::object();
    json["details"] = std::move(list);
    return json;
}

bool PlayData::FromJson(const SaveRecordText::Json& json, PlayData& out) {
    if (!json.is_object()) return false;
    const auto it = json.find("details");
    if (it == json.end()) return true;
    if (!it->is_array()) return false;
    std::vector<PlayDataDetail> read;
    read.reserve(it->size());
    for (const auto& item : *it) {
        if (!item.is_object()) return false;
        PlayDataDetail detail;
        if (!ReadInt(item, "Level", detail.Level) || !ReadInt(item, "PlayCount", detail.PlayCount))
            return false;
        read.push_back(detail);
    }
    out.details = std::move(read);
    return true;
}
