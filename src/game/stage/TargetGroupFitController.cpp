/*
 * Fits a camera to a set of points by moving it without turning it. FitByMove only computes goals;
 * ManualUpdate then eases the stored position and target towards them and moves the camera.
 */
#include "game/stage/TargetGroupFitController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"

namespace {

// Degrees to radians as the framing has always computed it.
constexpr float kDegToRad = 0.017453292f;

}  // namespace

TargetGroupFitController::TargetGroupFitController(sw::VirtualCamera* camera) : m_Camera(camera) {
    if (!camera) return;
    const sw::Transform* t = camera->transform();
    position = t->position();
    m_PositionGoal = position;
    target = position + t->forward();
    m_TargetGoal = target;
}

void TargetGroupFitController::FitByMove(const std::vector<glm::vec3>& points) {
    sw::VirtualCamera* camera = m_Camera.Get();
    if (!camera || points.empty()) return;
    const sw::Transform* t = camera->transform();

    const glm::mat4 worldToLocal = t->worldToLocalMatrix();
    tmpPoints.clear();
    for (const glm::vec3& p : points)
        tmpPoints.push_back(glm::vec3(worldToLocal * glm::vec4(p, 1.0f)));

    const float tanHalf = std::tan(camera->Lens.FieldOfView * 0.5f * kDegToRad);
    const float aspect = camera->Lens.Aspect;
    // The top margin narrows all four sides, as the others derive from this slope. Margins of 0.2
    // and 0.1 give 0.8 and -0.72 times tanHalf.
    const float tT = tanHalf * (1.0f - MargenTop);
    const float tB = -tT * (1.0f - MargenBottom);
    const float tR = tT * aspect;
    const float tL = -tT * aspect;

    float yMin = std::numeric_limits<float>::max();
    float yMax = std::numeric_limits<float>::lowest();
    float xMin = std::numeric_limits<float>::max();
    float xMax = std::numeric_limits<float>::lowest();
    // Each point is slid along the view's edge slopes to depth 0; the extremes are the points that
    // touch each edge first.
    for (const glm::vec3& p : tmpPoints) {
        yMin = std::min(yMin, p.y - p.z * tB);
        yMax = std::max(yMax, p.y - p.z * tT);
        xMin = std::min(xMin, p.x - p.z * tL);
        xMax = std::max(xMax, p.x - p.z * tR);
    }

    // Solves for the depth where both edges touch. With slopes 1 and -1 and points at height 2 and
    // -2, depth 10, yMin is 8, yMax is -8 and the depth is 8.
    const float zV = (yMax - yMin) / (tB - tT);
    const float zH = (xMax - xMin) / (tL - tR);
    // The smaller depth stands further back, so the tighter axis decides and the other has room to
    // spare.
    const glm::vec3 local(xMin + zH * tL, yMin + zV * tB, std::min(zV, zH));

    m_PositionGoal = glm::vec3(t->localToWorldMatrix() * glm::vec4(local, 1.0f));
    m_TargetGoal = m_PositionGoal + t->forward() * glm::distance(m_TargetGoal, m_PositionGoal);
}

void TargetGroupFitController::ManualUpdate(float pow) {
    const float f = std::clamp(pow, 0.0f, 1.0f);
    // Steps start from the stored position, not the camera's, so outside moves are overwritten.
    position += (m_PositionGoal - position) * f;
    target += (m_TargetGoal - target) * f;
    if (sw::VirtualCamera* camera = m_Camera.Get()) camera->transform()->SetPosition(position);
}
