#pragma once

#include "engine/camera/CameraState.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sw {

class Camera;
class VirtualCamera;

enum class CameraBlendStyle { Cut, Linear, EaseInOut };

// How the brain moves from one live virtual camera to the next. Time 0 is a cut.
struct CameraBlendDefinition {
    CameraBlendStyle Style = CameraBlendStyle::EaseInOut;
    float Time = 0.5f;  // seconds

    static void Reflect(Fields<CameraBlendDefinition>& f) {
        f.Field("Style", &CameraBlendDefinition::Style).Field("Time", &CameraBlendDefinition::Time);
    }
};

// Drives the Camera on its object from the virtual cameras: once per frame, after every
// LateUpdate, it picks the live one (the active virtual camera of the highest priority,
// the most recently activated on a tie), copies its pose and lens onto the Camera, blending
// when the live camera changes, and adds the running impulse shakes on top. With no active
// virtual camera the Camera keeps its last pose.
class CameraBrain : public Component {
    SW_COMPONENT(CameraBrain)
public:
    CameraBlendDefinition DefaultBlend;
    bool IgnoreTimeScale = false;  // blends run on real time
    float ImpulseGain = 1.0f;      // scale of the impulse shakes; 0 ignores them

    static void Reflect(Fields<CameraBrain>& f) {
        f.Field("DefaultBlend", &CameraBrain::DefaultBlend)
            .Field("IgnoreTimeScale", &CameraBrain::IgnoreTimeScale)
            .Field("ImpulseGain", &CameraBrain::ImpulseGain);
    }

    // The live virtual camera as of the last update.
    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
    bool IsBlending() const { return blending_; }
    // The pose and lens last sent to the Camera, before the shake.
    const CameraState& Output() const { return output_; }
    // Makes the next change of live camera a cut, whatever DefaultBlend says.
    void CutOnNextChange() { cutNext_ = true; }

    // One update; the camera system runs it every frame.
    void ManualUpdate();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(Camera& camera, const CameraState& state);

    Ref<VirtualCamera> live_;
    CameraState output_;
    CameraState blendFrom_;
    bool hasOutput_ = false;
    bool blending_ = false;
    bool cutNext_ = false;
    bool warnedNoCamera_ = false;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    CameraBlendStyle blendStyle_ = CameraBlendStyle::Cut;
};

}  // namespace sw

SW_ENUM_NAMES(sw::CameraBlendStyle, {"Cut", sw::CameraBlendStyle::Cut},
              {"Linear", sw::CameraBlendStyle::Linear},
              {"EaseInOut", sw::CameraBlendStyle::EaseInOut})
