#pragma once

#include <memory>
#include <string>

#include "engine/content/Content.h"
#include "engine/content/Reflection.h"
#include "engine/render/Sprite.h"
#include "game/skins/SkinRarity.h"

// One face skin of the goal's taster: its animated face model and its icon.
struct FaceSkin {
    std::string ID;
    SkinRarity Rarity = SkinRarity::Common;
    sw::TemplateRef Prefab;
    std::shared_ptr<const sw::Sprite> Thumbnail;

    static void Reflect(sw::Fields<FaceSkin>& f) {
        f.Field("ID", &FaceSkin::ID)
            .Field("Rarity", &FaceSkin::Rarity)
            .Field("Prefab", &FaceSkin::Prefab)
            .Field("Thumbnail", &FaceSkin::Thumbnail);
    }
};
