/*
 * Holds the parts of the save-text handling that do not depend on the record type; the templates
 * in the header call them.
 */
#include "data/SaveRecordText.h"

#include <charconv>
#include <system_error>

#include "data/ValueConversion.h"
#include "engine/core/Log.h"

std::string SaveRecordText::Dump(const Json& json) {
    // The replace handler matters: the default one throws on invalid UTF-8.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A plain cast of 0.3f gives 0.30000001192...; going through the text "0.3" gives the double 0.3.
// The cast remains only as the fallback when the text cannot be parsed.
double SaveRecordText::FloatForJson(float value) {
    const std::string text = ValueConversion::FloatText(value);
    double result = static_cast<double>(value);
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

std::string SaveRecordText::BackupKey(std::string_view key) {
    return std::string(key) + ".corrupt";
}

void SaveRecordText::ReportUnreadable(std::string_view key) {
    sw::Log::Error("Save data \"" + std::string(key) +
                   "\" is not readable; it reads as no data and stays stored until the game "
                   "saves it again");
}

void SaveRecordText::Keep(std::string_view key, const std::string& text) {
    const std::string backup = BackupKey(key);
    sw::Prefs::SetString(backup, text);
    sw::Log::Warning("Save data \"" + std::string(key) +
                     "\" was not readable; its old text is kept under \"" + backup + "\"");
}
