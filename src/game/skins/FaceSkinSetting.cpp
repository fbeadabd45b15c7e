/*
 * Finds a face skin by a front-to-back scan and returns a pointer into SettingList, or null.
 */
#include "game/skins/FaceSkinSetting.h"

#include "engine/content/Content.h"

const FaceSkinSetting* FaceSkinSetting::Instance() {
    return sw::Content::Settings<FaceSkinSetting>(kResourceName);
}

const FaceSkin* FaceSkinSetting::GetFaceSkin(std::string_view id) const {
    for (const FaceSkin& skin : SettingList)
        if (skin.ID == id) return &skin;
    return nullptr;
}
