#include "data/AppData.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <string_view>

#include "data/ValueConversion.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "util/GameUtils.h"

namespace {

using Json = SaveRecordText::Json;

// What a device that cannot identify itself reports.
constexpr std::string_view kNoDeviceId = "-1";

// A stand-in identifier: the digest of a random number in [0, 1] plus the clock's current
// millisecond. Drawn from its own generator, so it leaves the game's seeded sequence alone.
std::string RandomId() {
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The remainder keeps only the position within the current second, 0 to 999. A draw of 0.25 at
    // millisecond 437 gives 437.25, whose text is then hashed.
    const auto millisecond =
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
    const float value = unit(generator) + static_cast<float>(millisecond);
    return GameUtils::GetMD5(ValueConversion::FloatText(value));
}

// A missing field counts as success and leaves the default in place, so a record without it still
// loads; only a wrong type fails. ReadBool and ReadFloat follow the same rule.
bool ReadString(const Json& json, const char* name, std::string& out) {
    const auto it = json.find(name);
    if (it == json.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool ReadBool(const Json& json, const char* name, bool& out) {
    const auto it = json.find(name);
    if (it == json.end()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

bool ReadFloat(const Json& json, const char* name, float& out) {
    const auto it = json.find(name);
    // A non-finite float is written as null; the field keeps its value.
    if (it == json.end() || it->is_null()) return true;
    if (!it->is_number()) return false;
    // Beyond a float the conversion is undefined; no saved record holds such a value.
    const double value = it->get<double>();
    if (std::abs(value) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(value);
    return true;
}

}  // namespace

AppData::AppData() : id(sw::Platform::Device().DeviceUniqueIdentifier()) {
    // An id found in the stored record replaces this one on reading, so a random id stays the same
    // once it has been saved.
    if (id == kNoDeviceId) id = RandomId();
}

std::unique_ptr<AppData>& AppData::Singleton() {
    // A function-local static is built on first use, so other static initialisers can call
    // Instance too.
    static std::unique_ptr<AppData> instance;
    return instance;
}

AppData& AppData::Instance() {
    std::unique_ptr<AppData>& instance = Singleton();
    if (instance) return *instance;
    auto record = std::make_unique<AppData>();
    const std::string text = sw::Prefs::GetString(kKey, "");
    if (SaveRecordText::Parse(kKey, text, *record) == SaveRecordText::Result::Read &&
        !record->str_stoneNum.empty())
        ParseStoneNum(record->str_stoneNum, record->stoneNum);
    // Published only after it has been filled, so an exception while reading leaves no half-read
    // record and the next call starts over.
    instance = std::move(record);
    return *instance;
}

void AppData::ResetInstance() {
    // References obtained from Instance dangle after this, and unsaved changes are lost; the next
    // Instance call reads the preferences again.
    Singleton().reset();
}

void AppData::SaveData() {
    // The handler runs first so that what it changes in the record is still included in this save.
    if (SaveGameDataHandler) SaveGameDataHandler();
    str_stoneNum = stoneNum.str();
    // Has to come before SetString, which replaces the text stored under the key.
    SaveRecordText::KeepUnreadable(kKey, *this);
    sw::Prefs::SetString(kKey, SaveRecordText::Dump(ToJson()));
    sw::Prefs::Save();
}

// The keys must match those in FromJson. The count goes out only as str_stoneNum, which is current
// only after SaveData has refreshed it.
Json AppData::ToJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["nickName"] = nickName;
    json["avatarUrl"] = avatarUrl;
    json["str_stoneNum"] = str_stoneNum;
    json["volume"] = SaveRecordText::FloatForJson(volume);
    json["isEffectOn"] = isEffectOn;
    json["isMusicOn"] = isMusicOn;
    json["isShakeOn"] = isShakeOn;
    json["isfirstGame"] = isfirstGame;
    json["IsFirstTutorial_card"] = IsFirstTutorial_card;
    json["IsFirstTutorial_skill"] = IsFirstTutorial_skill;
    return json;
}

// Fields go straight into out and reading stops at the first bad one, so after a false result out
// may mix stored values and defaults.
bool AppData::FromJson(const Json& json, AppData& out) {
    if (!json.is_object()) return false;
    if (!ReadString(json, "id", out.id) || !ReadString(json, "nickName", out.nickName) ||
        !ReadString(json, "avatarUrl", out.avatarUrl) ||
        !ReadString(json, "str_stoneNum", out.str_stoneNum) ||
        !ReadFloat(json, "volume", out.volume) || !ReadBool(json, "isEffectOn", out.isEffectOn) ||
        !ReadBool(json, "isMusicOn", out.isMusicOn) ||
        !ReadBool(json, "isShakeOn", out.isShakeOn) ||
        !ReadBool(json, "isfirstGame", out.isfirstGame) ||
        !ReadBool(json, "IsFirstTutorial_card", out.IsFirstTutorial_card) ||
        !ReadBool(json, "IsFirstTutorial_skill", out.IsFirstTutorial_skill))
        return false;
    // A trial parse whose value is discarded: it makes a malformed count reject the record here.
    boost::multiprecision::cpp_int check;
    return out.str_stoneNum.empty() || ParseStoneNum(out.str_stoneNum, check);
}

// Accepts surrounding blanks and one sign: " -007 " loses its blanks, sign and zeros and becomes
// -7, while "+" or blank text fails. On failure out is untouched.
bool AppData::ParseStoneNum(const std::string& text, boost::multiprecision::cpp_int& out) {
    std::string_view digits = text;
    const auto first = digits.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return false;
    digits = digits.substr(first, digits.find_last_not_of(" \t\r\n") - first + 1);
    bool negative = false;
    if (digits.front() == '-' || digits.front() == '+') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return false;
    // Checked by hand because cpp_int throws on malformed text and would read "0x10" as
    // hexadecimal.
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    // Leading zeros would make the library read octal.
    const auto significant = digits.find_first_not_of('0');
    digits =
        significant == std::string_view::npos ? std::string_view("0") : digits.substr(significant);
    boost::multiprecision::cpp_int value{std::string(digits)};
    if (negative) value = -value;
    out = std::move(value);
    return true;
}
