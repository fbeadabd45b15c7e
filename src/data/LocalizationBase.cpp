/*
 * Finds a label's entry by a linear search for the wanted language, then by a second one for the
 * default language.
 */
#include "data/LocalizationBase.h"

namespace {

const LocalizationDataBase* FirstIn(
    const std::vector<std::shared_ptr<const LocalizationDataBase>>& data,
    sw::SystemLanguage language) {
    // Content may hold null entries, so each pointer is tested before it is asked for its
    // language.
    for (const auto& entry : data)
        if (entry && entry->Language() == language) return entry.get();
    return nullptr;
}

}  // namespace

const LocalizationDataBase* LocalizationBase::GetLocalizationData(
    sw::SystemLanguage language) const {
    if (const LocalizationDataBase* entry = FirstIn(data, language)) return entry;
    return FirstIn(data, defaultLanguage);
}
