/*
 * Fetches the bread page settings and hands PageList to SkinPage's static helpers, which hold the
 * rule for showing or finding secret pages.
 */
#include "game/skins/BreadSkinPageSetting.h"

#include "engine/content/Content.h"

const BreadSkinPageSetting* BreadSkinPageSetting::Instance() {
    return sw::Content::Settings<BreadSkinPageSetting>(kResourceName);
}

std::vector<const SkinPage*> BreadSkinPageSetting::GetPageList() const {
    return SkinPage::PagesToShow(PageList);
}

const SkinPage* BreadSkinPageSetting::GetMysteriousBonusPageSetting() const {
    return SkinPage::FindSecretPage(PageList);
}
