/*
 * Fills a label's table with the rows its key has in the language tables, placed behind the
 * authored entries. The lookup takes the first entry of a language, so an authored one wins over a
 * row.
 */
#include "data/Localization.h"

#include <utility>

#include "data/LocalizationTable.h"
#include "engine/core/Log.h"

SW_REGISTER_COMPONENT(Localization)

void Localization::Awake() {
    // SetKey may have run before Awake; the rows are then already in place.
    if (!m_keyRowsLoaded) LoadKeyRows();
}

void Localization::SetKey(std::string newKey) {
    key = std::move(newKey);
    LoadKeyRows();
}

void Localization::LoadKeyRows() {
    // Cuts back to the authored entries: with 2 of them and 3 old rows, the size drops from 5 to 2
    // before new rows go in.
    if (m_keyRowsLoaded) data.resize(m_keyRowsBegin);
    m_keyRowsBegin = data.size();
    m_keyRowsLoaded = true;
    if (key.empty()) return;
    for (const LocalizationTable* table : LocalizationTable::All())
        if (auto row = table->Find(key)) data.push_back(std::move(row));
    if (data.size() == m_keyRowsBegin)
        sw::Log::Warning("Localization: no language table has the key \"" + key + "\"");
}
