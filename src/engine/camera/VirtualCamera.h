#pragma once

#include <cstdint>

#include "engine/camera/CameraState.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace sw {

// A camera placement that the brain on the real camera can take over. The brain shows the
// active one of the highest Priority (the most recently activated on a tie). The pose is the
// object's own transform; with Follow set the object moves to the target plus FollowOffset
// (world space), with LookAt set it turns towards that target plus LookAtOffset.
class VirtualCamera : public Component {
    SW_COMPONENT(VirtualCamera)
public:
    int Priority = 10;
    LensSettings Lens;
    Ref<Transform> Follow;
    glm::vec3 FollowOffset{0.0f};
    // Time constant of the follow in seconds of game time; 0 follows rigidly.
    float FollowDamping = 0.0f;
    Ref<Transform> LookAt;
    glm::vec3 LookAtOffset{0.0f};

    static void Reflect(Fields<VirtualCamera>& f) {
        f.Field("Priority", &VirtualCamera::Priority)
            .Field("Lens", &VirtualCamera::Lens)
            .Field("Follow", &VirtualCamera::Follow)
            .Field("FollowOffset", &VirtualCamera::FollowOffset)
            .Field("FollowDamping", &VirtualCamera::FollowDamping)
            .Field("LookAt", &VirtualCamera::LookAt)
            .Field("LookAtOffset", &VirtualCamera::LookAtOffset);
    }

    CameraState State() const;
    // True while it is the camera the brains show (or blend into).
    bool IsLive() const;
    // Ranks this camera first among those of its priority, as if it had just been activated.
    void MoveToTopOfPrioritySubqueue();
    uint64_t activationSequence() const { return activationSequence_; }

    // Follow and look-at for one frame; the camera system calls it before the brains.
    void UpdateCameraState(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t activationSequence_ = 0;
    bool snapFollow_ = true;  // a camera that just came on starts on its target
};

}  // namespace sw
