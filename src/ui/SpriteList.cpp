/*
 * Compares Index with the last applied value on each Update and, when they differ, passes the
 * chosen sprite's name to the UI image and the world renderer's material. SetImage records the
 * index before checking it, so a bad one is handled once, with both displays hidden.
 */
#include "ui/SpriteList.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"

SW_REGISTER_COMPONENT(SpriteList)

void SpriteList::Update() {
    // Both start at -1, so the displays keep their authored active state until Index changes.
    if (Index != _Index) SetImage(Index);
}

void SpriteList::SetImage(int32_t index) {
    _Index = index;
    if (index < 0) {
        ShowDisplays(false);
        return;
    }
    const auto slot = static_cast<size_t>(index);
    if (slot >= Sprites.size()) {
        // Recorded as applied, so the error is told once and not every frame.
        sw::Log::Error("SpriteList: no sprite at index " + std::to_string(index) + " (" +
                       std::to_string(Sprites.size()) + " sprites)");
        ShowDisplays(false);
        return;
    }
    const sw::Sprite* sprite = Sprites[slot].get();
    // A null entry gives an empty name, and the displays are still shown.
    const std::string name = sprite ? sprite->name() : std::string();
    if (sw::Image* image = Target.Get()) image->SetSprite(name);
    if (sw::Renderer* renderer = TargetSprite.Get())
        if (sw::Material* material = renderer->material())
            material->SetTexture(kSpriteTexture, name);
    ShowDisplays(true);
}

void SpriteList::ShowDisplays(bool visible) {
    if (sw::Image* image = Target.Get()) image->gameObject()->SetActive(visible);
    if (sw::Renderer* renderer = TargetSprite.Get()) renderer->gameObject()->SetActive(visible);
}
