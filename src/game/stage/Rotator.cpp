/*
 * Adds Speed times the frame time to the world yaw; negative speeds turn it backwards.
 */
#include "game/stage/Rotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

SW_REGISTER_COMPONENT(Rotator)

void Rotator::Update() {
    glm::vec3 euler = transform()->eulerAngles();
    euler.y += Speed * sw::Time::deltaTime();
    transform()->SetEulerAngles(euler);
}
