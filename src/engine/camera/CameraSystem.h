#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"

namespace sw {

class Camera;
class CameraBrain;
class VirtualCamera;

// Per-engine camera bookkeeping: the enabled cameras, the active virtual cameras with their
// activation order, the brains and the running impulses. Its pass runs at the end of the
// frame, after every LateUpdate, so components that move virtual cameras in LateUpdate are
// seen in the same frame.
class CameraSystem : public EngineService {
public:
    static constexpr int kHarmonics = 3;

    // One emitted shake: a decaying sum of sines per axis, in camera space.
    struct Impulse {
        double startTime = 0.0;
        float amplitude = 0.0f;  // world units at the peak
        float duration = 0.0f;   // seconds of game time
        float frequency = 0.0f;  // of the base harmonic, Hz
        glm::vec3 axes{0.0f};
        float phases[3][kHarmonics] = {};
    };

    CameraSystem();
    ~CameraSystem() override;
    CameraSystem(const CameraSystem&) = delete;
    CameraSystem& operator=(const CameraSystem&) = delete;

    static CameraSystem& Get() { return Engine::Current().Service<CameraSystem>(); }

    // Enabled cameras, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);

    // Active virtual cameras; a larger sequence means more recently activated.
    uint64_t NextActivationSequence() { return ++activationCounter_; }
    void AddVirtualCamera(VirtualCamera* camera);
    void RemoveVirtualCamera(VirtualCamera* camera);
    const std::vector<VirtualCamera*>& virtualCameras() const { return virtualCameras_; }
    // The active virtual camera of the highest priority, the most recently activated of
    // those on a tie; nullptr when none is active.
    VirtualCamera* HighestPriorityCamera() const;

    void AddBrain(CameraBrain* brain);
    void RemoveBrain(CameraBrain* brain);

    void AddImpulse(const Impulse& impulse);
    // Sum of the running impulses at a game time, in camera space.
    glm::vec3 ImpulseOffset(double time) const;
    int activeImpulseCount() const { return static_cast<int>(impulses_.size()); }

    // Moves following virtual cameras, then updates every brain and retires spent impulses.
    void EndOfFrameUpdate();

private:
    std::vector<Camera*> cameras_;
    std::vector<VirtualCamera*> virtualCameras_;
    std::vector<CameraBrain*> brains_;
    std::vector<Impulse> impulses_;
    uint64_t activationCounter_ = 0;
    int screenWidth_;
    int screenHeight_;
    Engine::HookToken hook_ = 0;
};

}  // namespace sw
