#pragma once

#include <string>
#include <vector>

#include "engine/content/Reflection.h"
#include "game/skins/SkinPage.h"

// One alternative line-up of face pages; the tuning value GoalFaceSkinBank picks one.
struct FaceSkinPageBank {
    std::string Comment;
    std::vector<SkinPage> PageList;

    // As BreadSkinPageSetting's, on this bank's pages.
    std::vector<const SkinPage*> GetPageList() const { return SkinPage::PagesToShow(PageList); }
    const SkinPage* GetMysteriousBonusPageSetting() const {
        return SkinPage::FindSecretPage(PageList);
    }

    static void Reflect(sw::Fields<FaceSkinPageBank>& f) {
        f.Field("Comment", &FaceSkinPageBank::Comment)
            .Field("PageList", &FaceSkinPageBank::PageList);
    }
};
