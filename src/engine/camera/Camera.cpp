/*
 * Converts points between world, viewport (0 to 1) and screen (pixels) and builds the matching
 * matrices and rays. World and viewport conversions pass through camera-local space, where +z
 * points forward, and use HalfExtents for the size of the view; the screen versions add only the
 * pixel scaling. An enabled camera is listed in CameraSystem, where main() looks it up. Position
 * and rotation are read from the Transform on each call, so results follow the object without any
 * update step.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/CameraSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace sw {

SW_REGISTER_COMPONENT(Camera)

namespace {
// Keeps points on the camera plane from dividing by zero; they land far off screen.
constexpr float kMinDepth = 1e-6f;
}  // namespace

// The first listed camera tagged MainCamera wins, then the first listed camera of any tag. The
// result is null without a current engine, a camera system or a listed camera.
Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    CameraSystem* system = Engine::Current().FindService<CameraSystem>();
    if (!system) return nullptr;
    const auto& cameras = system->cameras();
    for (Camera* c : cameras)
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::SetScreenSize(int width, int height) {
    CameraSystem::Get().SetScreenSize(width, height);
}

void Camera::Awake() {
    const CameraSystem& system = CameraSystem::Get();
    pixelWidth = system.screenWidth();
    pixelHeight = system.screenHeight();
}

void Camera::OnEnable() {
    CameraSystem::Get().AddCamera(this);
}

void Camera::OnDisable() {
    // The service is looked up and tested so that disabling a camera still works when the camera
    // system is absent.
    if (auto* system = Engine::Current().FindService<CameraSystem>()) system->RemoveCamera(this);
}

// A positive override wins; otherwise the shape comes from the pixels covered by rect. 1920 x 1080
// with rect.z 0.5 and rect.w 1 gives 960 / 1080, about 0.89. The lower bounds keep an empty screen
// or rect from producing zero or a division by zero.
float Camera::aspect() const {
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    return static_cast<float>(std::max(pixelWidth, 1)) * std::max(rect.z, 1e-6f) /
           (static_cast<float>(std::max(pixelHeight, 1)) * std::max(rect.w, 1e-6f));
}

// Orthographic extents are world units at any depth; perspective extents are per unit of depth and
// must be multiplied by it. With a vertical field of view of 90 degrees t is 1, so at depth 10 the
// view reaches 10 units up and down.
glm::vec2 Camera::HalfExtents() const {
    if (orthographic) return {orthographicSize * aspect(), orthographicSize};
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    return {t * aspect(), t};
}

glm::vec3 Camera::ToLocal(const glm::vec3& world) const {
    const Transform* t = transform();
    // Only rotation and position are undone; the Transform's scale has no part in the view.
    return glm::inverse(t->rotation()) * (world - t->position());
}

glm::vec3 Camera::ToWorld(const glm::vec3& local) const {
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

glm::mat4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    const glm::mat4 rigid =
        glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    // Local space looks along +z, while glm's default projections expect the view along -z, so z
    // is mirrored here. The conversions through ToLocal do not use this matrix and keep +z
    // forward.
    return rigid * glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
}

glm::mat4 Camera::worldToCameraMatrix() const {
    return glm::inverse(cameraToWorldMatrix());
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const glm::vec2 h = HalfExtents();
        return glm::ortho(-h.x, h.x, -h.y, h.y, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 local = ToLocal(world);
    const glm::vec2 h = HalfExtents();
    glm::vec2 ndc;
    if (orthographic) {
        ndc = glm::vec2(local.x, local.y) / h;
    } else {
        float depth = local.z;
        // Keeps the sign, so a point just behind the camera stays on that side.
        if (std::abs(depth) < kMinDepth) depth = depth < 0.0f ? -kMinDepth : kMinDepth;
        ndc = glm::vec2(local.x, local.y) / (h * depth);
    }
    // z is the unmodified local depth, so a negative value tells callers that the point is behind
    // the camera. With a 90 degree view and aspect 1, local (5, 0, 10) gives ndc.x 0.5 and
    // viewport (0.75, 0.5, 10).
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    const glm::vec2 h = HalfExtents();
    // The inverse of WorldToViewportPoint: viewport.z is the depth along the camera's forward
    // axis. In perspective, depth 0 collapses every viewport point onto the camera position.
    const glm::vec2 xy = orthographic ? ndc * h : ndc * h * viewport.z;
    return ToWorld({xy.x, xy.y, viewport.z});
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    return {screen.x / static_cast<float>(std::max(pixelWidth, 1)),
            screen.y / static_cast<float>(std::max(pixelHeight, 1)), screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth),
            viewport.y * static_cast<float>(pixelHeight), viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Uses only x and y of the input. The ray starts on the near plane, so distances along it are
// measured from there and not from the camera position.
Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    Ray ray;
    ray.origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) {
        ray.direction = transform()->forward();
    } else {
        // In perspective this is the local point at depth 1; its direction from the camera also
        // passes through the near-plane origin above.
        const glm::vec2 xy =
            glm::vec2(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f) * HalfExtents();
        ray.direction = glm::normalize(transform()->rotation() * glm::vec3(xy.x, xy.y, 1.0f));
    }
    return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

bool Camera::ScreenPointToPlane(const glm::vec3& screen, const glm::vec3& planePoint,
                                const glm::vec3& planeNormal, glm::vec3& out) const {
    const Ray ray = ScreenPointToRay(screen);
    const float denom = glm::dot(planeNormal, ray.direction);
    // A ray nearly parallel to the plane has no usable hit. When the method returns false, `out`
    // is left untouched.
    if (std::abs(denom) < 1e-6f) return false;
    // With origin height 10, direction (0, -1, 0) and a ground plane at 0 with normal (0, 1, 0),
    // this is -10 / -1 = 10. A negative result means the plane lies behind the ray's origin.
    const float distance = glm::dot(planeNormal, planePoint - ray.origin) / denom;
    if (distance < 0.0f || !std::isfinite(distance)) return false;
    out = ray.GetPoint(distance);
    return true;
}

}  // namespace sw
