#pragma once

#include <cstddef>
#include <string>

#include "data/LocalizationBase.h"
#include "engine/content/ComponentRegistry.h"

// The table of one label: the authored entries, then the rows of `key` in the language
// tables (settings/Localization/<Language>.json), in the tables' order.
class Localization : public LocalizationBase {
    SW_COMPONENT(Localization)
public:
    std::string key;

    // Replaces the rows taken from the language tables by those of `newKey` (the authored
    // entries stay). A key no table knows is logged; the label then keeps its own text.
    void SetKey(std::string newKey);

    void Awake() override;

    static void Reflect(sw::Fields<Localization>& f) {
        f.Field("data", &Localization::data)
            .Field("defaultLanguage", &Localization::defaultLanguage)
            .Field("key", &Localization::key);
    }

private:
    void LoadKeyRows();

    // Where the rows of the key start in `data`.
    size_t m_keyRowsBegin = 0;
    bool m_keyRowsLoaded = false;
};
