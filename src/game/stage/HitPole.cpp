/*
 * Switches the single collider and the listed ones together, skipping references that resolve to
 * nothing. Initialize goes through EnableCollider, so a reset undoes any earlier DisableCollider;
 * either call can be repeated without further effect.
 */
#include "game/stage/HitPole.h"

#include "engine/content/MessageRegistry.h"

SW_REGISTER_COMPONENT(HitPole)
SW_REGISTER_MESSAGE(HitPole, EnableCollider)
SW_REGISTER_MESSAGE(HitPole, DisableCollider)

void HitPole::Initialize() {
    EnableCollider();
}

void HitPole::EnableCollider() {
    if (sw::Collider* c = Collider.Get()) c->SetEnabled(true);
    for (const auto& ref : ColliderList)
        if (sw::Collider* c = ref.Get()) c->SetEnabled(true);
}

void HitPole::DisableCollider() {
    if (sw::Collider* c = Collider.Get()) c->SetEnabled(false);
    for (const auto& ref : ColliderList)
        if (sw::Collider* c = ref.Get()) c->SetEnabled(false);
}
