/*
 * Maps typed reads and writes of save-data keys onto the preference store. Reads pass through
 * Read, where the kind of the key's declared default picks the store getter, and the bounded
 * numbers also pass through ReadInRange. Writes end in a typed SetValue overload that stores and
 * flushes. The skin list travels as one JSON text: Load parses it and Save writes it back whole.
 */
#include "data/Data.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "data/DefaultValueAttribute.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace {

using Value = ValueConversion::Value;

std::string Key(DataType dataType) {
    return DefaultValueAttribute::KeyText(dataType);
}

// Has to be the text Key gives for HaveSkin, because KeepUnreadable looks up under it what
// SetValue stored.
const std::string_view kHaveSkinKey = DefaultValueAttribute::MemberName(DataType::HaveSkin);

}  // namespace

Value Data::Read(DataType dataType) {
    const std::string key = Key(dataType);
    const std::optional<Value> declared = DefaultValueAttribute::GetDefaultValue(dataType);
    // Without a default there is no kind to choose a getter by, so this stops before the store is
    // touched.
    if (!declared) throw std::logic_error("The type of the default is an unsupported type.");
    // Flags are kept as integers: a default of true asks for 1, and any stored number but 0 reads
    // as true.
    if (const bool* b = std::get_if<bool>(&*declared))
        return Value(sw::Prefs::GetInt(key, *b ? 1 : 0) != 0);
    if (const int* i = std::get_if<int>(&*declared)) return Value(sw::Prefs::GetInt(key, *i));
    if (const float* f = std::get_if<float>(&*declared)) return Value(sw::Prefs::GetFloat(key, *f));
    return Value(sw::Prefs::GetString(key, std::get<std::string>(*declared)));
}

void Data::SetValue(DataType dataType, bool value) {
    sw::Prefs::SetInt(Key(dataType), value ? 1 : 0);
    sw::Prefs::Save();
}

void Data::SetValue(DataType dataType, int value) {
    sw::Prefs::SetInt(Key(dataType), value);
    sw::Prefs::Save();
}

// The overload decides the stored kind and nothing compares it with the default. Coin is read with
// GetInt, so it must be written as an int, not a float.
void Data::SetValue(DataType dataType, float value) {
    sw::Prefs::SetFloat(Key(dataType), value);
    sw::Prefs::Save();
}

void Data::SetValue(DataType dataType, const std::string& value) {
    sw::Prefs::SetString(Key(dataType), value);
    sw::Prefs::Save();
}

// Without this overload a text literal would pick the bool one, since pointer to bool is a
// built-in conversion and beats std::string.
void Data::SetValue(DataType dataType, const char* value) {
    if (!value) throw std::invalid_argument("The type of the value is an unsupported type.");
    SetValue(dataType, std::string(value));
}

// any_cast matches the exact type only, so a boxed double or long reaches the throw instead of
// being converted.
void Data::SetValue(DataType dataType, const std::any& value) {
    if (const bool* b = std::any_cast<bool>(&value)) return SetValue(dataType, *b);
    if (const int* i = std::any_cast<int>(&value)) return SetValue(dataType, *i);
    if (const float* f = std::any_cast<float>(&value)) return SetValue(dataType, *f);
    if (const std::string* s = std::any_cast<std::string>(&value)) return SetValue(dataType, *s);
    if (const char* const* c = std::any_cast<const char*>(&value)) return SetValue(dataType, *c);
    throw std::invalid_argument("The type of the value is an unsupported type.");
}

std::string Data::Seed() {
    return GetValue<std::string>(DataType::Seed);
}
void Data::SetSeed(const std::string& value) {
    SetValue(DataType::Seed, value);
}
// Only the result is clamped: a stored MysteriousPercent of 130 returns 100 and stays 130 in the
// store. min must not exceed max.
int Data::ReadInRange(DataType dataType, int min, int max) {
    const int stored = GetValue<int>(dataType);
    const int value = std::clamp(stored, min, max);
    if (value != stored) {
        // Once per key and value: some keys are read every frame.
        static std::map<DataType, int> reported;
        auto [it, fresh] = reported.try_emplace(dataType, stored);
        // The map holds just the last reported value per key: reads of -5, -5, -7 log twice, and a
        // return to -5 logs again.
        if (fresh || it->second != stored) {
            it->second = stored;
            sw::Log::Warning("Save data \"" + Key(dataType) + "\" holds " + std::to_string(stored) +
                             ", outside " + std::to_string(min) + ".." + std::to_string(max) +
                             "; it is read as " + std::to_string(value));
        }
    }
    return value;
}

int Data::NextLevel(int level) {
    return SaturatingAdd(level, 1);
}

int Data::SaturatingAdd(int a, int b) {
    // The sum is made in 64 bits, where 2147483647 + 1 cannot overflow, then clamped back to
    // 2147483647.
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(a) + b,
                                                std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

int Data::CurrentLevel() {
    return ReadInRange(DataType::CurrentLevel, 1, std::numeric_limits<int>::max());
}
void Data::SetCurrentLevel(int value) {
    SetValue(DataType::CurrentLevel, value);
}
bool Data::IsSoundOn() {
    return GetValue<bool>(DataType::IsSoundOn);
}
void Data::SetIsSoundOn(bool value) {
    SetValue(DataType::IsSoundOn, value);
}
bool Data::IsVibrationOn() {
    return GetValue<bool>(DataType::IsVibrationOn);
}
void Data::SetIsVibrationOn(bool value) {
    SetValue(DataType::IsVibrationOn, value);
}
int Data::Coin() {
    return ReadInRange(DataType::Coin, 0, std::numeric_limits<int>::max());
}
// Stored as given: after SetCoin(-5), Coin() returns 0 and logs.
void Data::SetCoin(int value) {
    SetValue(DataType::Coin, value);
}
std::string Data::SelectSkin() {
    return GetValue<std::string>(DataType::SelectSkin);
}
void Data::SetSelectSkin(const std::string& value) {
    SetValue(DataType::SelectSkin, value);
}
std::string Data::SelectFace() {
    return GetValue<std::string>(DataType::SelectFace);
}
void Data::SetSelectFace(const std::string& value) {
    SetValue(DataType::SelectFace, value);
}
int Data::MysteriousPercent() {
    return ReadInRange(DataType::MysteriousPercent, 0, kFullPercent);
}
void Data::SetMysteriousPercent(int value) {
    SetValue(DataType::MysteriousPercent, value);
}

Data::SkinData Data::Skin() {
    SkinData skin;
    skin.Load();
    return skin;
}

void Data::SetSkin(const SkinData& value) {
    value.Save();
}

// Saves this object's whole list, so call it on a freshly loaded record or ids stored since are
// lost. The reporter runs after the save and may be unset.
void Data::SkinData::UnlockSkin(const std::string& skinId) {
    HaveSkin.push_back(skinId);
    Save();
    if (UnlockAchievementReporter) UnlockAchievementReporter(kUnlockAchievement);
}

void Data::SkinData::Save() const {
    // Must come before SetValue, which overwrites the old text and whose flush also covers the
    // backup.
    SaveRecordText::KeepUnreadable(kHaveSkinKey, SkinData{});
    Data::SetValue(DataType::HaveSkin, SaveRecordText::Dump(ToJson()));
}

void Data::SkinData::Load() {
    const std::string text = Data::GetValue<std::string>(DataType::HaveSkin);
    // With nothing stored, GetValue already yields the declared default, so the fallback below
    // serves empty or unreadable text.
    if (SaveRecordText::Parse(kHaveSkinKey, text, *this) == SaveRecordText::Result::Read) return;
    // Nothing readable is stored: the list of a first start.
    const std::string firstStart =
        DefaultValueAttribute::GetDefaultValue<std::string>(DataType::HaveSkin);
    SaveRecordText::Parse(kHaveSkinKey, firstStart, *this);
}

SaveRecordText::Json Data::SkinData::ToJson() const {
    SaveRecordText::Json json = SaveRecordText::Json::object();
    json["HaveSkin"] = HaveSkin;
    return json;
}

bool Data::SkinData::FromJson(const SaveRecordText::Json& json, SkinData& out) {
    if (!json.is_object()) return false;
    const auto it = json.find("HaveSkin");
    // An object without the member counts as read, and out keeps its list.
    if (it == json.end()) return true;
    if (!it->is_array()) return false;
    // Ids are gathered aside so that a bad element, as in ["A", 5], leaves out untouched.
    std::vector<std::string> ids;
    ids.reserve(it->size());
    for (const auto& id : *it) {
        if (!id.is_string()) return false;
        ids.push_back(id.get<std::string>());
    }
    out.HaveSkin = std::move(ids);
    return true;
}
