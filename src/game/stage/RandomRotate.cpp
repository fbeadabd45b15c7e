/*
 * The turns add up from frame to frame, since nothing here restores the starting rotation or
 * limits the drift.
 */
#include "game/stage/RandomRotate.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

SW_REGISTER_COMPONENT(RandomRotate)

void RandomRotate::Update() {
    sw::Transform* t = transform();
    t->Rotate(glm::vec3(0.0f, sw::Random::Range(-range, range), 0.0f), sw::Space::Self);
    t->Rotate(glm::vec3(sw::Random::Range(-range, range), 0.0f, 0.0f), sw::Space::Self);
}
