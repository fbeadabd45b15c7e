/*
 * Keeps raw pointers to cameras, virtual cameras and brains it does not own, plus its own list of
 * running shakes, and advances them once per frame. The constructor hooks EndOfFrameUpdate into
 * the engine's end-of-frame phase; the destructor removes that hook, because it captures this. A
 * pass moves the virtual cameras, lets the brains update, then drops spent shakes. Registered
 * objects must be removed before they are destroyed, since the pass dereferences the stored
 * pointers.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/LensSettings.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"

namespace sw {

namespace {

// Harmonics of the shake, relative to its base frequency; the ratios are not multiples of
// one another so the sum does not visibly repeat within a shake.
constexpr float kHarmonicRatio[CameraSystem::kHarmonics] = {1.0f, 2.13f, 3.71f};
constexpr float kHarmonicWeight[CameraSystem::kHarmonics] = {1.0f, 0.5f, 0.25f};
// Sum of the weights above, 1 + 0.5 + 0.25. It must change with them to keep the normalized wave
// within -1 to 1.
constexpr float kHarmonicWeightSum = 1.75f;
constexpr size_t kReservedImpulses = 16;

template <typename T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

CameraSystem::CameraSystem()
    : screenWidth_(LensSettings::kDefaultScreenWidth),
      screenHeight_(LensSettings::kDefaultScreenHeight) {
    impulses_.reserve(kReservedImpulses);
    hook_ = Engine::Current().AddHook(
        FramePhase::EndOfFrame, [this] { EndOfFrameUpdate(); }, HookOrder::Cameras);
}

CameraSystem::~CameraSystem() {
    Engine::Current().RemoveHook(hook_);
}

void CameraSystem::AddCamera(Camera* camera) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end())
        cameras_.push_back(camera);
}

void CameraSystem::RemoveCamera(Camera* camera) {
    RemoveFrom(cameras_, camera);
}

void CameraSystem::SetScreenSize(int width, int height) {
    // At least one pixel each way, so a width-to-height ratio never divides by zero.
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
    for (Camera* c : cameras_) {
        c->pixelWidth = screenWidth_;
        c->pixelHeight = screenHeight_;
    }
}

void CameraSystem::AddVirtualCamera(VirtualCamera* camera) {
    if (std::find(virtualCameras_.begin(), virtualCameras_.end(), camera) == virtualCameras_.end())
        virtualCameras_.push_back(camera);
}

void CameraSystem::RemoveVirtualCamera(VirtualCamera* camera) {
    RemoveFrom(virtualCameras_, camera);
}

VirtualCamera* CameraSystem::HighestPriorityCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : virtualCameras_) {
        // On equal priority the larger activation sequence wins: of (10, seq 3), (10, seq 5) and
        // (5, seq 9) the second is chosen.
        if (!best || v->Priority > best->Priority ||
            (v->Priority == best->Priority && v->activationSequence() > best->activationSequence()))
            best = v;
    }
    return best;
}

void CameraSystem::AddBrain(CameraBrain* brain) {
    if (std::find(brains_.begin(), brains_.end(), brain) == brains_.end()) brains_.push_back(brain);
}

void CameraSystem::RemoveBrain(CameraBrain* brain) {
    RemoveFrom(brains_, brain);
}

void CameraSystem::AddImpulse(const Impulse& impulse) {
    impulses_.push_back(impulse);
}

glm::vec3 CameraSystem::ImpulseOffset(double time) const {
    glm::vec3 sum(0.0f);
    for (const Impulse& im : impulses_) {
        // Subtracted as doubles before narrowing, so a long game time does not cost the shake its
        // precision.
        const float t = static_cast<float>(time - im.startTime);
        // Also skips a zero duration, which would divide by zero below.
        if (t < 0.0f || t >= im.duration) continue;
        const float fade = 1.0f - t / im.duration;
        // Halfway through a 0.5 s shake of amplitude 0.1, fade is 0.5 and the envelope 0.025.
        const float envelope = im.amplitude * fade * fade;
        for (int axis = 0; axis < 3; ++axis) {
            if (im.axes[axis] == 0.0f) continue;
            float n = 0.0f;
            for (int k = 0; k < kHarmonics; ++k)
                n += kHarmonicWeight[k] *
                     std::sin(glm::two_pi<float>() * im.frequency * kHarmonicRatio[k] * t +
                              im.phases[axis][k]);
            sum[axis] += envelope * im.axes[axis] * n / kHarmonicWeightSum;
        }
    }
    return sum;
}

void CameraSystem::EndOfFrameUpdate() {
    const float dt = Time::deltaTime();
    for (VirtualCamera* v : virtualCameras_) v->UpdateCameraState(dt);
    for (CameraBrain* b : brains_) b->ManualUpdate();
    const double now = Time::timeAsDouble();
    // Same test as in ImpulseOffset, so a shake is dropped only once it adds nothing.
    std::erase_if(impulses_, [now](const Impulse& im) {
        return static_cast<float>(now - im.startTime) >= im.duration;
    });
}

}  // namespace sw
