/*
 * Gathers the transforms under an object, then destroys their objects.
 */
#include "util/GameObjectExtensions.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void GameObjectExtensions::DestroyChild(sw::GameObject* self, bool includeInactive) {
    if (!self) return;
    const std::vector<sw::Transform*> below =
        self->GetComponentsInChildren<sw::Transform>(includeInactive);
    // The list may hold self's own transform, which must be skipped.
    for (sw::Transform* t : below)
        if (t != self->transform()) sw::Destroy(t->gameObject());
}
