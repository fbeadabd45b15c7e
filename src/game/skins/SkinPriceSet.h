#pragma once

#include <string>
#include <vector>

#include "engine/content/Reflection.h"
#include "game/skins/SkinPriceList.h"

// One alternative set of prices; the tuning value SkinPriceBank picks one.
struct SkinPriceSet {
    std::string Comment;
    std::vector<SkinPriceList> PriceSetList;

    static void Reflect(sw::Fields<SkinPriceSet>& f) {
        f.Field("Comment", &SkinPriceSet::Comment)
            .Field("PriceSetList", &SkinPriceSet::PriceSetList);
    }
};
