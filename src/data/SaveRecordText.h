#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/Prefs.h"

// Save records kept as one JSON text under a key of the preference store (owned skins, play
// counters, AppData). A record type R provides `static bool FromJson(const Json&, R&)` (false
// for a text that is not its record; members the text lacks keep their values) and
// `Json ToJson() const`.
//
// A stored text that does not read as its record (a corrupt or hand-edited save) is logged and
// read as "no data". Reading never writes: the text stays in the store until the game stores
// that record anew, and that write first keeps the old text under "<key>.corrupt", so nothing
// is lost without a trace.
class SaveRecordText {
public:
    using Json = nlohmann::ordered_json;
    enum class Result { Empty, Read, Unreadable };

    // Reads `text` into `record`, which is left alone unless the result is Read.
    template <typename R>
    static Result Parse(std::string_view key, std::string_view text, R& record) {
        if (text.empty()) return Result::Empty;
        R parsed = record;
        if (!ParseInto(text, parsed)) {
            ReportUnreadable(key);
            return Result::Unreadable;
        }
        record = std::move(parsed);
        return Result::Read;
    }

    // Call before storing a new text under `key`; `blank` is a record to parse the old text
    // into. Does not flush: the write that follows does.
    template <typename R>
    static void KeepUnreadable(std::string_view key, const R& blank) {
        const std::string old = sw::Prefs::GetString(key);
        if (old.empty()) return;
        R scratch = blank;
        if (!ParseInto(old, scratch)) Keep(key, old);
    }

    // Compact (no spaces); text that is not UTF-8 is written with replacement characters.
    static std::string Dump(const Json& json);
    // The double whose shortest text is the float's, so 0.3f is written 0.3.
    static double FloatForJson(float value);
    static std::string BackupKey(std::string_view key);

private:
    template <typename R>
    static bool ParseInto(std::string_view text, R& record) {
        const Json json = Json::parse(text, nullptr, false);
        return !json.is_discarded() && R::FromJson(json, record);
    }
    static void ReportUnreadable(std::string_view key);
    static void Keep(std::string_view key, const std::string& text);
};
