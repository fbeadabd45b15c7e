#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/stage/TargetGroupFitController.h"

// Frames the run: every frame after all updates it pitches the game's virtual camera down
// the more the stack top (TopPoint) stands above BottomPoint, and moves it, without turning,
// to where TargetList just fits the view; the move covers Stiffness of the way per frame.
class CameraController : public sw::Component {
    SW_COMPONENT(CameraController)
public:
    sw::Ref<sw::VirtualCamera> TargetCamera;
    float MargenTop = 0.0f;
    // The default makes the fit meaningless; scenes set a value in 0..1.
    float MargenBottom = 50.0f;
    float Stiffness = 0.8f;
    // The pitch last applied, degrees.
    float CameraRotY = 20.0f;
    std::vector<sw::Ref<sw::Transform>> TargetList;
    sw::Ref<sw::Transform> BottomPoint;
    sw::Ref<sw::Transform> TopPoint;
    // Pitch range over the height difference 0..TopCameraMaxY. Replaced every frame from
    // the developer options CameraPitchMin, CameraPitchMax and CameraPitchMaxHight.
    float BottomCameraRotY = 20.0f;
    float TopCameraRotY = 20.0f;
    float TopCameraMaxY = 70.0f;
    // World positions of TargetList, refreshed every step.
    std::vector<glm::vec3> m_TargetList;

    static void Reflect(sw::Fields<CameraController>& f) {
        f.Field("TargetCamera", &CameraController::TargetCamera)
            .Field("MargenTop", &CameraController::MargenTop)
            .Field("MargenBottom", &CameraController::MargenBottom)
            .Field("Stiffness", &CameraController::Stiffness)
            .Field("CameraRotY", &CameraController::CameraRotY)
            .Field("TargetList", &CameraController::TargetList)
            .Field("BottomPoint", &CameraController::BottomPoint)
            .Field("TopPoint", &CameraController::TopPoint)
            .Field("BottomCameraRotY", &CameraController::BottomCameraRotY)
            .Field("TopCameraRotY", &CameraController::TopCameraRotY)
            .Field("TopCameraMaxY", &CameraController::TopCameraMaxY);
    }

    // One framing step with smoothing fraction pow (1 snaps).
    void UpdateCamera(float pow);
    void FixCamera() { UpdateCamera(1.0f); }
    // The pitch for the current height difference of TopPoint over BottomPoint.
    float GetCameraPitch() const;

    TargetGroupFitController* GetFitController() const { return m_TargetGroupFitController.get(); }

    void Awake() override;
    void LateUpdate() override;

private:
    std::unique_ptr<TargetGroupFitController> m_TargetGroupFitController;
};
