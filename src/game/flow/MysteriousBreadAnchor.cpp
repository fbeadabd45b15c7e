/*
 * Recomputes the object's world pose from the main camera on each LateUpdate, and leaves it
 * untouched while there is no main camera.
 */
#include "game/flow/MysteriousBreadAnchor.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"

SW_REGISTER_COMPONENT(MysteriousBreadAnchor)

void MysteriousBreadAnchor::LateUpdate() {
    const sw::Camera* camera = sw::Camera::main();
    if (!camera) return;
    const sw::Transform* view = camera->transform();
    sw::Transform* self = transform();
    self->SetPosition(view->position() + view->forward() * Distance + view->up() * Height);
    // Multiplying on the right tilts about the camera's own X axis; on the left it would be the
    // world's.
    self->SetRotation(view->rotation() *
                      glm::angleAxis(glm::radians(Tilt), glm::vec3(1.0f, 0.0f, 0.0f)));
}
