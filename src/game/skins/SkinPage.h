#pragma once

#include <string>
#include <vector>

#include "engine/content/Reflection.h"
#include "game/skins/SkinRarity.h"

// One page of the skin window: skins of one rarity in display order. Bread pages may list
// pack ids ("PACK_...").
struct SkinPage {
    static constexpr const char* kPackPrefix = "PACK_";

    std::string Comment;
    SkinRarity Rarity = SkinRarity::Common;
    std::vector<std::string> SkinList;

    // The pages the skin window shows: every page while the mysterious bonus is switched on,
    // else every page but the secret ones, in order.
    static std::vector<const SkinPage*> PagesToShow(const std::vector<SkinPage>& pages);
    // The first secret page, whatever the switch; null when there is none.
    static const SkinPage* FindSecretPage(const std::vector<SkinPage>& pages);
    static bool IsPackId(const std::string& id);

    static void Reflect(sw::Fields<SkinPage>& f) {
        f.Field("Comment", &SkinPage::Comment)
            .Field("Rarity", &SkinPage::Rarity)
            .Field("SkinList", &SkinPage::SkinList);
    }
};
