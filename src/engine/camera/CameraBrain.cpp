/*
 * Moves the Camera on the same object to the pose and lens of the winning virtual camera. An
 * update compares the highest-priority camera with the live one, starts a blend or a cut when they
 * differ, samples the target state and sends the result to the Camera. The unshaken result stays
 * in output_, where the next blend starts. The CameraSystem updates a brain while it is
 * registered, from OnEnable to OnDisable.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sw {

SW_REGISTER_COMPONENT(CameraBrain)

namespace {

constexpr float kBlendEndTolerance = 1e-5f;

float Ease(CameraBlendStyle style, float t) {
    switch (style) {
        case CameraBlendStyle::Cut:
            return 1.0f;
        case CameraBlendStyle::Linear:
            return t;
        case CameraBlendStyle::EaseInOut:
            // Zero slope at both ends; t = 0.25 gives 0.0625 * 2.5 = 0.156.
            return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

}  // namespace

void CameraBrain::OnEnable() {
    CameraSystem::Get().AddBrain(this);
}

void CameraBrain::OnDisable() {
    if (auto* system = Engine::Current().FindService<CameraSystem>()) system->RemoveBrain(this);
}

void CameraBrain::ManualUpdate() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) {
        if (!warnedNoCamera_)
            Log::Warning("CameraBrain on \"" + gameObject()->name() + "\" has no Camera to drive");
        warnedNoCamera_ = true;
        return;
    }
    CameraSystem& system = CameraSystem::Get();
    const float aspect = camera->aspect();
    for (VirtualCamera* v : system.virtualCameras()) v->Lens.Aspect = aspect;

    VirtualCamera* best = system.HighestPriorityCamera();
    if (best != live_.Get()) {
        // The first camera shown has no output to blend from, so it cuts, as does a change after
        // CutOnNextChange or to no camera.
        const bool blend = best && hasOutput_ && !cutNext_ &&
                           DefaultBlend.Style != CameraBlendStyle::Cut && DefaultBlend.Time > 0.0f;
        if (blend) {
            // From wherever the output is now, mid-blend included.
            blendFrom_ = output_;
            blendElapsed_ = 0.0f;
            blendDuration_ = DefaultBlend.Time;
            blendStyle_ = DefaultBlend.Style;
        }
        blending_ = blend;
        // A requested cut is kept through a change to no camera and spent on the next real one.
        if (best) cutNext_ = false;
        live_.Reset(best);
    }

    if (best) {
        CameraState target = best->State();
        if (blending_) {
            blendElapsed_ += IgnoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
            // Summed frame times fall a hair short of a whole number of frames.
            const float t = blendElapsed_ >= blendDuration_ - kBlendEndTolerance
                                ? 1.0f
                                : std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
            target = CameraState::Lerp(blendFrom_, target, Ease(blendStyle_, t));
            if (t >= 1.0f) blending_ = false;
        }
        output_ = target;
        hasOutput_ = true;
    }
    // Runs without a live camera too, so shakes still move the held pose.
    if (hasOutput_) Apply(*camera, output_);
}

// The shake is in camera space, so the state's rotation turns it to world axes first. It is added
// only here, which keeps output_ free of it.
void CameraBrain::Apply(Camera& camera, const CameraState& state) {
    glm::vec3 shake(0.0f);
    if (ImpulseGain != 0.0f)
        shake = CameraSystem::Get().ImpulseOffset(Time::timeAsDouble()) * ImpulseGain;
    camera.transform()->SetPositionAndRotation(state.position + state.rotation * shake,
                                               state.rotation);
    camera.fieldOfView = state.lens.FieldOfView;
    camera.nearClipPlane = state.lens.NearClipPlane;
    camera.farClipPlane = state.lens.FarClipPlane;
    camera.orthographicSize = state.lens.OrthographicSize;
}

}  // namespace sw
