#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/LocalizationData.h"
#include "engine/content/Reflection.h"
#include "engine/platform/SystemLanguage.h"

// One language's texts of the fixed labels by key, a settings asset:
//   {"language": "Japanese",
//    "entries": {"option.title": "設定", "hud.play": {"uiText": {"text": "…", "font": "…"}}}}
// A row is its text, or an entry without "language" (the table's language applies).
class LocalizationTable {
public:
    // The settings asset listing the tables, in lookup order.
    static constexpr const char* kIndexName = "Localization/Tables";

    struct Index {
        std::vector<std::string> tables;
        static void Reflect(sw::Fields<Index>& f) { f.Field("tables", &Index::tables); }
    };

    sw::SystemLanguage language = sw::SystemLanguage::English;
    std::unordered_map<std::string, std::shared_ptr<const LocalizationData>> entries;

    // Null when the table has no row for the key.
    std::shared_ptr<const LocalizationData> Find(std::string_view key) const;

    // The tables the index names, in its order; missing or malformed ones are logged and
    // left out.
    static std::vector<const LocalizationTable*> All();
};

template <>
struct sw::JsonReader<LocalizationTable> {
    static void Read(LocalizationTable& out, const Json& j, ReadContext& ctx);
};
