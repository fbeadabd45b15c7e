#pragma once

#include <vector>

#include "engine/content/Reflection.h"
#include "game/skins/SkinPage.h"

// The bread pages of the skin window, the settings asset "BreadSkinPageSetting".
struct BreadSkinPageSetting {
    static constexpr const char* kResourceName = "BreadSkinPageSetting";

    std::vector<SkinPage> PageList;

    // Loaded on first use and kept; null (and a logged error) when the asset is missing or
    // malformed.
    static const BreadSkinPageSetting* Instance();

    // Every page while EnableMysteriousBonus is on; else every page but the secret ones.
    std::vector<const SkinPage*> GetPageList() const;
    // The first secret page, whatever the switch; null when there is none.
    const SkinPage* GetMysteriousBonusPageSetting() const;

    static void Reflect(sw::Fields<BreadSkinPageSetting>& f) {
        f.Field("PageList", &BreadSkinPageSetting::PageList);
    }
};
