#pragma once

#include <vector>

#include "engine/content/Reflection.h"
#include "game/skins/FaceSkinPageBank.h"

// The face pages of the skin window in alternative banks, the settings asset
// "FaceSkinPageSetting". The tuning value GoalFaceSkinBank picks the bank, wrapping around.
struct FaceSkinPageSetting {
    static constexpr const char* kResourceName = "FaceSkinPageSetting";

    std::vector<FaceSkinPageBank> PageBankList;

    // Loaded on first use and kept; null (and a logged error) when the asset is missing or
    // malformed.
    static const FaceSkinPageSetting* Instance();

    // PageBankList[GoalFaceSkinBank mod count]; null (logged) when there is no bank.
    const FaceSkinPageBank* CurrentBank() const;
    // The current bank's pages and secret page (empty / null without a bank).
    std::vector<const SkinPage*> GetPageList() const;
    const SkinPage* GetMysteriousBonusPageSetting() const;

    static void Reflect(sw::Fields<FaceSkinPageSetting>& f) {
        f.Field("PageBankList", &FaceSkinPageSetting::PageBankList);
    }
};
