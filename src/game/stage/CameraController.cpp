/*
 * Works in LateUpdate: the pitch settings are copied from the current debug options, the pitch is
 * applied to the camera, and the live target positions then go to the fitter, which does the move.
 * The pitch jumps straight to its value; the smoothing fraction goes to the fitter alone.
 */
#include "game/stage/CameraController.h"

#include <algorithm>

#include "data/DebugOptions.h"

SW_REGISTER_COMPONENT(CameraController)

void CameraController::Awake() {
    m_TargetGroupFitController = std::make_unique<TargetGroupFitController>(TargetCamera.Get());
}

void CameraController::LateUpdate() {
    const DebugOptions& options = DebugOptions::Current();
    BottomCameraRotY = options.CameraPitchMin;
    TopCameraRotY = options.CameraPitchMax;
    TopCameraMaxY = options.CameraPitchMaxHight;
    UpdateCamera(Stiffness);
}

float CameraController::GetCameraPitch() const {
    const sw::Transform* top = TopPoint.Get();
    const sw::Transform* bottom = BottomPoint.Get();
    // If either point is missing the difference counts as 0, which gives the bottom pitch when
    // TopCameraMaxY is positive. With pitches 20 and 40, a range of 70 and a rise of 35, s is 0.5
    // and the pitch is 30.
    const float diff = top && bottom ? top->position().y - bottom->position().y : 0.0f;
    // A non-positive range means the top pitch applies to any rise at all.
    const float s = TopCameraMaxY > 0.0f ? std::clamp(diff / TopCameraMaxY, 0.0f, 1.0f)
                                         : (diff > 0.0f ? 1.0f : 0.0f);
    return BottomCameraRotY + (TopCameraRotY - BottomCameraRotY) * s;
}

void CameraController::UpdateCamera(float pow) {
    sw::VirtualCamera* camera = TargetCamera.Get();
    if (!camera) return;

    CameraRotY = GetCameraPitch();
    sw::Transform* t = camera->transform();
    const glm::vec3 euler = t->localEulerAngles();
    t->SetLocalEulerAngles(glm::vec3(CameraRotY, euler.y, euler.z));

    m_TargetList.clear();
    for (const auto& ref : TargetList)
        if (const sw::Transform* p = ref.Get()) m_TargetList.push_back(p->position());
    // With no live target the camera still gets its new pitch, but it is not moved.
    if (m_TargetList.empty()) return;

    // A camera assigned after creation gets its fitter then.
    if (!m_TargetGroupFitController || m_TargetGroupFitController->Camera() != camera)
        m_TargetGroupFitController = std::make_unique<TargetGroupFitController>(camera);
    m_TargetGroupFitController->MargenTop = MargenTop;
    m_TargetGroupFitController->MargenBottom = MargenBottom;
    m_TargetGroupFitController->FitByMove(m_TargetList);
    m_TargetGroupFitController->ManualUpdate(pow);
}
