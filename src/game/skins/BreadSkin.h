#pragma once

#include <memory>
#include <string>

#include "engine/content/Content.h"
#include "engine/content/Reflection.h"
#include "engine/render/Sprite.h"

// One bread skin: the templates of its upper and lower slice and its icon.
struct BreadSkin {
    std::string ID;
    sw::TemplateRef TopBreadPrefab;
    sw::TemplateRef BottomBreadPrefab;
    std::shared_ptr<const sw::Sprite> BreadSprite;

    static void Reflect(sw::Fields<BreadSkin>& f) {
        f.Field("ID", &BreadSkin::ID)
            .Field("TopBreadPrefab", &BreadSkin::TopBreadPrefab)
            .Field("BottomBreadPrefab", &BreadSkin::BottomBreadPrefab)
            .Field("BreadSprite", &BreadSkin::BreadSprite);
    }
};
