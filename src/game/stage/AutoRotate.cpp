/*
 * Adds RotateSpeed times the frame time to EulerRotate and sets the rotation to the start angles
 * plus that sum: 90 becomes 45 degrees after half a second.
 */
#include "game/stage/AutoRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

SW_REGISTER_COMPONENT(AutoRotate)

void AutoRotate::Initialize() {
    EulerRotate = glm::vec3(0.0f);
}

void AutoRotate::Start() {
    StartEulerRotate = transform()->eulerAngles();
    EulerRotate = glm::vec3(0.0f);
}

void AutoRotate::Update() {
    EulerRotate += RotateSpeed * sw::Time::deltaTime();
    transform()->SetLocalRotation(sw::EulerToQuat(StartEulerRotate + EulerRotate));
}
