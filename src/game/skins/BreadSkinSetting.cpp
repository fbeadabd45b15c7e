/*
 * Finds bread skins and packs by scanning the loaded lists from the front, so an earlier entry
 * hides a later duplicate.
 */
#include "game/skins/BreadSkinSetting.h"

#include "engine/content/Content.h"

const BreadSkinSetting* BreadSkinSetting::Instance() {
    return sw::Content::Settings<BreadSkinSetting>(kResourceName);
}

// The result points into SettingList, so changing that vector can invalidate it.
const BreadSkin* BreadSkinSetting::GetBreadSkin(std::string_view id) const {
    for (const BreadSkin& skin : SettingList)
        if (skin.ID == id) return &skin;
    return nullptr;
}

const BreadSkinPackSet* BreadSkinSetting::GetBreadSkinPackSet(std::string_view packId) const {
    for (const BreadSkinPackSet& pack : SkinPackList)
        if (pack.PackID == packId) return &pack;
    return nullptr;
}
