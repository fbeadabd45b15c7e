/*
 * Keeps typed preferences in a sorted map and moves them to and from one JSON text record. The
 * constructor reads and parses the record once; after that getters and setters touch only the map,
 * and a setter marks it dirty. Save turns the whole map into text and writes it, and the
 * destructor does so for leftover changes. persistent_ decides whether writing is permitted: it
 * stays false without storage and turns false when an unreadable record cannot be copied aside.
 */
#include "engine/platform/RecordPreferenceStore.h"

#include <cstdint>
#include <cstring>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace sw {

namespace {

using nlohmann::json;

constexpr int kMaxAsideAttempts = 100;
constexpr char kHexDigits[] = "0123456789abcdef";

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Uses the JSON library's own check: dump throws on a string that is not valid UTF-8, so a text
// passes here exactly when Serialise can write it as a plain string.
bool IsUtf8(std::string_view text) {
    try {
        (void)json(text).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

// JSON holds only UTF-8 text; other bytes go as {"hex": "..."}.
json EncodeText(std::string_view text) {
    if (IsUtf8(text)) return text;
    std::string hex;
    hex.reserve(text.size() * 2);
    for (unsigned char c : text) {
        hex.push_back(kHexDigits[c >> 4]);
        hex.push_back(kHexDigits[c & 15]);
    }
    return json{{"hex", hex}};
}

// Bit for bit (memcpy: std::bit_cast is missing from one of the standard libraries we use).
uint32_t FloatBits(float f) {
    // Stored as an integer because JSON has no NaN or infinity; 1.0f becomes 1065353216.
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float FloatFromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reverses EncodeText. On false, out may hold the bytes decoded before a bad digit, so callers
// must not use it.
bool DecodeText(const json& j, std::string& out) {
    if (j.is_string()) {
        out = j.get<std::string>();
        return true;
    }
    if (!j.is_object() || j.size() != 1 || !j.contains("hex") || !j["hex"].is_string())
        return false;
    const std::string& hex = j["hex"].get_ref<const std::string&>();
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

}  // namespace

// The storage is held by reference and must outlive this store, whose destructor may still write
// to it.
RecordPreferenceStore::RecordPreferenceStore(IRecordStorage& storage, std::string key)
    : storage_(storage), key_(std::move(key)) {
    if (!storage_.available()) {
        Log::Error(
            "Preferences: the browser's storage is unavailable; progress is kept in "
            "memory only and lost when the page closes");
        return;
    }
    persistent_ = true;
    const std::optional<std::string> text = storage_.Read(key_);
    if (!text) return;
    std::string reason;
    if (!Parse(*text, values_, reason)) {
        // Parse may have filled in entries before the bad one; none of them are kept.
        values_.clear();
        CopyAside(*text, reason);
    }
}

RecordPreferenceStore::~RecordPreferenceStore() {
    if (dirty_) Save();
}

bool RecordPreferenceStore::Parse(const std::string& text, Values& out, std::string& reason) {
    const json record = json::parse(text, nullptr, false);
    if (record.is_discarded()) {
        reason = "not JSON";
        return false;
    }
    // Each contains test must come before its lookup: operator[] on a const object needs the key
    // to exist.
    if (!record.is_object() || !record.contains("format") || record["format"] != kFormat ||
        !record.contains("values") || !record["values"].is_array()) {
        reason = "not a preference record of format " + std::to_string(kFormat);
        return false;
    }
    for (const json& entry : record["values"]) {
        // [key, "i" | "f" | "s", value]
        std::string key;
        if (!entry.is_array() || entry.size() != 3 || !DecodeText(entry[0], key) ||
            !entry[1].is_string()) {
            reason = "malformed entry " + entry.dump();
            return false;
        }
        const std::string& type = entry[1].get_ref<const std::string&>();
        const json& v = entry[2];
        // The range is checked before get<int>, which would narrow silently: 2147483648 is
        // rejected as malformed, not wrapped. A repeated key keeps its last value.
        if (type == "i" && v.is_number_integer() && v >= INT32_MIN && v <= INT32_MAX) {
            out.insert_or_assign(key, Value(v.get<int>()));
        } else if (type == "f" && v.is_number_unsigned() && v <= UINT32_MAX) {
            // The number is the bit pattern, not the value: 1065353216 reads back as 1.0f.
            out.insert_or_assign(key, Value(FloatFromBits(v.get<uint32_t>())));
        } else if (std::string s; type == "s" && DecodeText(v, s)) {
            out.insert_or_assign(key, Value(std::move(s)));
        } else {
            reason = "malformed value of \"" + key + "\"";
            return false;
        }
    }
    return true;
}

std::string RecordPreferenceStore::Serialise() const {
    // An explicit array, so an empty store writes [], which Parse accepts; a default json value
    // would be null.
    json values = json::array();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value))
            values.push_back({EncodeText(key), "i", *i});
        else if (const float* f = std::get_if<float>(&value))
            values.push_back({EncodeText(key), "f", FloatBits(*f)});
        else
            values.push_back({EncodeText(key), "s", EncodeText(std::get<std::string>(value))});
    }
    return json{{"format", kFormat}, {"values", std::move(values)}}.dump();
}

void RecordPreferenceStore::CopyAside(const std::string& text, const std::string& reason) {
    const std::string base = key_ + ".corrupt-" + Timestamp();
    // Tries the plain name, then "-2" up to "-100", skipping names in use so that no earlier copy
    // is overwritten. A refused write ends the search.
    for (int n = 1; n <= kMaxAsideAttempts; ++n) {
        const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        if (storage_.Read(aside)) continue;
        if (storage_.Write(aside, text)) {
            Log::Error("Preferences: \"" + key_ + "\" is not a sound store (" + reason +
                       "); kept as \"" + aside + "\", starting afresh");
            return;
        }
        break;
    }
    // Nowhere to keep it: the record stays as it is and this session saves nothing over it.
    persistent_ = false;
    Log::Error("Preferences: \"" + key_ + "\" is not a sound store (" + reason +
               ") and cannot be copied aside; it is left alone and progress is kept in memory "
               "only");
}

// The map's std::less<> lets find take the string_view directly, so a key string is built only for
// a new entry. Assigning may change the stored type, and even an equal value marks the store
// dirty.
void RecordPreferenceStore::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
    dirty_ = true;
}

void RecordPreferenceStore::SetInt(std::string_view key, int value) {
    Set(key, Value(value));
}

void RecordPreferenceStore::SetFloat(std::string_view key, float value) {
    Set(key, Value(value));
}

void RecordPreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, Value(std::string(value)));
}

int RecordPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Null when the key holds another type; nothing is converted, so a stored float 3.0 gives the
    // default here.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float RecordPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string RecordPreferenceStore::GetString(std::string_view key,
                                             std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool RecordPreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::vector<std::string> RecordPreferenceStore::Keys(std::string_view prefix) const {
    std::vector<std::string> keys;
    // Keys sharing a prefix are neighbours in the sorted map: with "a", "lvl1", "lvl2", "m" and
    // prefix "lvl" the walk starts at "lvl1" and stops at "m". An empty prefix returns every key.
    for (auto it = values_.lower_bound(prefix);
         it != values_.end() && std::string_view(it->first).starts_with(prefix); ++it)
        keys.push_back(it->first);
    return keys;
}

void RecordPreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void RecordPreferenceStore::DeleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

bool RecordPreferenceStore::Save() {
    // Comes first so that a memory-only store reports failure even with nothing to write;
    // lastSaveFailed_ is left alone, as no write was tried.
    if (!persistent_) return false;
    if (!dirty_) return true;
    if (!storage_.Write(key_, Serialise())) {
        Log::Error("Preferences: the browser refused to store \"" + key_ +
                   "\" (full or unavailable); the changes are kept for the next save");
        lastSaveFailed_ = true;
        return false;
    }
    // Cleared only after the write succeeded, so a refused save is tried again by the next Save or
    // the destructor.
    dirty_ = false;
    lastSaveFailed_ = false;
    return true;
}

}  // namespace sw
