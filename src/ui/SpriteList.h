#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

// Shows the sprite of a list picked by Index (a food gate sets it to a food kind). A negative
// index shows nothing; an index past the list shows nothing and logs an error once.
class SpriteList : public sw::Component {
    SW_COMPONENT(SpriteList)
public:
    // The material texture a world display takes its sprite into.
    static constexpr const char* kSpriteTexture = "_MainTex";

    // A UI display.
    sw::Ref<sw::Image> Target;
    // A display in the world: the sprite goes into its own material's main texture.
    sw::Ref<sw::Renderer> TargetSprite;
    std::vector<std::shared_ptr<const sw::Sprite>> Sprites;
    // -1: none.
    int32_t Index = -1;

    void SetImage(int32_t index);
    // The index last applied; -1 until then.
    int32_t AppliedIndex() const { return _Index; }

    void Update() override;

    static void Reflect(sw::Fields<SpriteList>& f) {
        f.Field("Target", &SpriteList::Target)
            .Field("TargetSprite", &SpriteList::TargetSprite)
            .Field("Sprites", &SpriteList::Sprites)
            .Field("Index", &SpriteList::Index);
    }

private:
    void ShowDisplays(bool visible);

    int32_t _Index = -1;
};
