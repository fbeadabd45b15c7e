#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Object.h"

// Solves where a camera must stand, keeping its orientation, so that a set of points just
// fills its view inside a top and bottom margin, and moves it there by a fraction per step.
class TargetGroupFitController {
public:
    // The camera position being applied (smoothed).
    glm::vec3 position{0.0f};
    // A look-at point that follows TargetGoal the same way; not applied to the camera.
    glm::vec3 target{0.0f};
    // Share of the upper half-view kept free above the points, and of the (reduced) view
    // below them; both in 0..1 for a meaningful fit.
    float MargenTop = 0.0f;
    float MargenBottom = 0.104166664f;
    // The points in the camera's local space (scratch, reused).
    std::vector<glm::vec3> tmpPoints;

    // Starts at the camera's position, looking one unit ahead.
    explicit TargetGroupFitController(sw::VirtualCamera* camera);

    const glm::vec3& PositionGoal() const { return m_PositionGoal; }
    const glm::vec3& TargetGoal() const { return m_TargetGoal; }
    sw::VirtualCamera* Camera() const { return m_Camera.Get(); }

    // Fitted goals for world points (the camera's lens and current placement are read).
    void FitByMove(const std::vector<glm::vec3>& points);
    // position and target move towards the goals by pow (clamped to 0..1); the camera is
    // put at position.
    void ManualUpdate(float pow);

private:
    sw::Ref<sw::VirtualCamera> m_Camera;
    glm::vec3 m_PositionGoal{0.0f};
    glm::vec3 m_TargetGoal{0.0f};
};
