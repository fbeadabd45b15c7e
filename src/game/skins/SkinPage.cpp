/*
 * Filters and searches lists of pages and tells pack ids from skin ids by their prefix. The page
 * pointers it returns point into the caller's vector, so they must not be used after that vector
 * is destroyed or its elements move.
 */
#include "game/skins/SkinPage.h"

#include "data/OptionSetting.h"

std::vector<const SkinPage*> SkinPage::PagesToShow(const std::vector<SkinPage>& pages) {
    const bool withSecret = OptionSetting::EnableMysteriousBonus();
    std::vector<const SkinPage*> shown;
    shown.reserve(pages.size());
    for (const SkinPage& page : pages)
        if (withSecret || page.Rarity != SkinRarity::Secret) shown.push_back(&page);
    return shown;
}

const SkinPage* SkinPage::FindSecretPage(const std::vector<SkinPage>& pages) {
    for (const SkinPage& page : pages)
        if (page.Rarity == SkinRarity::Secret) return &page;
    return nullptr;
}

bool SkinPage::IsPackId(const std::string& id) {
    return id.starts_with(kPackPrefix);
}
