/*
 * Places a camera by moving its own transform towards Follow and turning it to LookAt. Enabling
 * takes a fresh activation number and joins the CameraSystem, which then updates the camera in its
 * end-of-frame pass. The brain afterwards reads pose and lens through State.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"

namespace sw {

SW_REGISTER_COMPONENT(VirtualCamera)

CameraState VirtualCamera::State() const {
    CameraState s;
    s.position = transform()->position();
    s.rotation = transform()->rotation();
    s.lens = Lens;
    return s;
}

bool VirtualCamera::IsLive() const {
    if (!Engine::HasCurrent()) return false;
    CameraSystem* system = Engine::Current().FindService<CameraSystem>();
    if (!system || !isActiveAndEnabled()) return false;
    return system->HighestPriorityCamera() == this;
}

void VirtualCamera::MoveToTopOfPrioritySubqueue() {
    activationSequence_ = CameraSystem::Get().NextActivationSequence();
}

void VirtualCamera::UpdateCameraState(float deltaTime) {
    Transform* self = transform();
    if (Transform* target = Follow.Get()) {
        const glm::vec3 goal = target->position() + FollowOffset;
        if (snapFollow_ || FollowDamping <= 0.0f) {
            self->SetPosition(goal);
        } else {
            const glm::vec3 p = self->position();
            // Makes damping independent of frame rate: for a still goal, a step equal to
            // FollowDamping closes 1 - 1/e, about 63%, of the gap, and two half steps close the
            // same.
            const float k = 1.0f - std::exp(-deltaTime / FollowDamping);
            self->SetPosition(p + (goal - p) * k);
        }
    }
    // Turned after the move, so the aim is taken from the new position.
    if (Transform* target = LookAt.Get()) self->LookAt(target->position() + LookAtOffset);
    // Cleared even with no target, so a Follow set later is damped rather than jumped to.
    snapFollow_ = false;
}

void VirtualCamera::OnEnable() {
    CameraSystem& system = CameraSystem::Get();
    activationSequence_ = system.NextActivationSequence();
    snapFollow_ = true;
    system.AddVirtualCamera(this);
}

void VirtualCamera::OnDisable() {
    if (auto* system = Engine::Current().FindService<CameraSystem>())
        system->RemoveVirtualCamera(this);
}

}  // namespace sw
