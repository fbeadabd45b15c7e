/*
 * Reads the tables of label texts, one language each, and finds rows in them. The reader turns
 * every row, a bare text or a fuller entry, into a LocalizationData carrying the table's language.
 * All follows the index asset to the tables, and Find hands out a shared row.
 */
#include "data/LocalizationTable.h"

#include <string>

#include "engine/content/Content.h"

std::shared_ptr<const LocalizationData> LocalizationTable::Find(std::string_view key) const {
    const auto it = entries.find(std::string(key));
    // The shared pointer keeps the row alive for the label even if the table itself goes away.
    return it == entries.end() ? nullptr : it->second;
}

std::vector<const LocalizationTable*> LocalizationTable::All() {
    std::vector<const LocalizationTable*> tables;
    const Index* index = sw::Content::Settings<Index>(kIndexName);
    // No index means no tables. A listed table that cannot be loaded is left out, and the others
    // keep the index's order.
    if (!index) return tables;
    for (const std::string& name : index->tables)
        if (const LocalizationTable* table = sw::Content::Settings<LocalizationTable>(name))
            tables.push_back(table);
    return tables;
}

void sw::JsonReader<LocalizationTable>::Read(LocalizationTable& out, const Json& j,
                                             ReadContext& ctx) {
    if (!j.is_object()) detail::WrongKind(j, "an object", ctx);
    out = LocalizationTable{};
    // Unknown names are refused, so a misspelt "entries" is reported instead of giving an empty
    // table. "comment" is accepted and its value ignored.
    for (const auto& [name, value] : j.items()) {
        if (name != "language" && name != "entries" && name != "comment") {
            PathScope s(ctx, name);
            ctx.Fail("unknown key (expected language, entries)");
        }
    }
    // Read before the rows, wherever it stands in the file, because each row is given this
    // language.
    if (const auto it = j.find("language"); it != j.end()) {
        PathScope s(ctx, "language");
        JsonReader<SystemLanguage>::Read(out.language, *it, ctx);
    }
    const auto entries = j.find("entries");
    if (entries == j.end()) return;
    PathScope entriesScope(ctx, "entries");
    if (!entries->is_object()) detail::WrongKind(*entries, "an object of rows by key", ctx);
    for (const auto& [key, value] : entries->items()) {
        PathScope rowScope(ctx, key);
        auto row = std::make_shared<LocalizationData>();
        if (value.is_string()) {
            row->uiText.text = value.get<std::string>();
        } else if (value.is_object()) {
            if (value.contains("language")) ctx.Fail("a row takes the table's language");
            JsonReader<LocalizationData>::Read(*row, value, ctx);
        } else {
            detail::WrongKind(value, "a text or an entry", ctx);
        }
        // Set after the row has been read, so it replaces the entry's initial English.
        row->language = out.language;
        out.entries.emplace(key, std::move(row));
    }
}
