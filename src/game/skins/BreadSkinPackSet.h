#pragma once

#include <string>
#include <vector>

#include "engine/content/Reflection.h"

// A pack id ("PACK_...") and the bread skins it stands for.
struct BreadSkinPackSet {
    std::string PackID;
    std::vector<std::string> SkinList;

    static void Reflect(sw::Fields<BreadSkinPackSet>& f) {
        f.Field("PackID", &BreadSkinPackSet::PackID).Field("SkinList", &BreadSkinPackSet::SkinList);
    }
};
