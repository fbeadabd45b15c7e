/*
 * Keeps visibility and collision as two separate switches: hiding the rock leaves its colliders as
 * they are, so a caller that wants it gone must call both Hide and DisableCollider. Initialize
 * turns both back on.
 */
#include "game/stage/Rock.h"

#include "engine/content/MessageRegistry.h"

SW_REGISTER_COMPONENT(Rock)
SW_REGISTER_MESSAGE(Rock, Show)
SW_REGISTER_MESSAGE(Rock, Hide)
SW_REGISTER_MESSAGE(Rock, EnableCollider)
SW_REGISTER_MESSAGE(Rock, DisableCollider)

namespace {

// Resolves each reference at the time of the call, so unset or vanished colliders are passed over.
void SetColliders(const sw::Ref<sw::Collider>& one, const std::vector<sw::Ref<sw::Collider>>& list,
                  bool on) {
    if (sw::Collider* c = one.Get()) c->SetEnabled(on);
    for (const auto& ref : list)
        if (sw::Collider* c = ref.Get()) c->SetEnabled(on);
}

}  // namespace

void Rock::Initialize() {
    Show();
    EnableCollider();
}

void Rock::Show() {
    if (sw::MeshRenderer* r = Renderer.Get()) r->SetEnabled(true);
}

void Rock::Hide() {
    if (sw::MeshRenderer* r = Renderer.Get()) r->SetEnabled(false);
}

void Rock::EnableCollider() {
    SetColliders(Collider, ColliderList, true);
}

void Rock::DisableCollider() {
    SetColliders(Collider, ColliderList, false);
}
