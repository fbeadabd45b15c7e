#pragma once

#include <glm/glm.hpp>

#include "engine/camera/Ray.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Reflection.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace sw {

// What a camera does to the output before it draws: the sky, a flat colour, only the depth
// (it draws over the cameras before it), or nothing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// Sees the world from its transform: it looks along the transform's forward (+Z), world +X
// appears to the right and +Y up. Screen points are pixels from the bottom-left corner of
// the output, viewport points the same in 0..1; in both, z is the distance in front of the
// camera along its forward axis. Scale of the transform is ignored.
class Camera : public Component {
    SW_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, world units
    // Output size in pixels; the app sets it for its window (SetScreenSize).
    int pixelWidth = 540;
    int pixelHeight = 960;
    // Drawing order among cameras: lower first.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};  // for SolidColor
    // Bit n set: objects on layer n are seen.
    int cullingMask = -1;
    // The part of the output drawn into, normalised: x, y (from the bottom left), width, height.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};

    static void Reflect(Fields<Camera>& f) {
        f.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("orthographic", &Camera::orthographic)
            .Field("orthographicSize", &Camera::orthographicSize)
            .Field("depth", &Camera::depth)
            .Field("clearFlags", &Camera::clearFlags)
            .Field("backgroundColor", &Camera::backgroundColor)
            .Field("cullingMask", &Camera::cullingMask)
            .Field("rect", &Camera::rect);
    }

    // The enabled camera on an object tagged "MainCamera", else the first enabled camera;
    // nullptr when there is none.
    static Camera* main();
    // Whether objects on `layer` are seen.
    bool Sees(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(cullingMask) >> layer & 1u);
    }
    // Output size of every camera, and of cameras made later.
    static void SetScreenSize(int width, int height);

    // Width over height of the camera's part of the output unless overridden with SetAspect.
    float aspect() const;
    void SetAspect(float value) { aspectOverride_ = value; }
    void ResetAspect() { aspectOverride_ = 0.0f; }

    // OpenGL eye space (looking down -Z); the z flip relative to the world's convention is here.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 cameraToWorldMatrix() const;
    // Clip space with depth in -1..1, as glm::perspective / glm::ortho build it.
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // From the near plane through the point (its z is ignored).
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const;
    // The world point under a screen point on a plane; false when the plane is parallel to
    // the ray or lies behind the near plane.
    bool ScreenPointToPlane(const glm::vec3& screen, const glm::vec3& planePoint,
                            const glm::vec3& planeNormal, glm::vec3& out) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Half extents of the view at unit distance (perspective) or absolute (orthographic).
    glm::vec2 HalfExtents() const;
    glm::vec3 ToLocal(const glm::vec3& world) const;
    glm::vec3 ToWorld(const glm::vec3& local) const;

    float aspectOverride_ = 0.0f;
};

}  // namespace sw

SW_ENUM_NAMES(sw::CameraClearFlags, {"Skybox", sw::CameraClearFlags::Skybox},
              {"SolidColor", sw::CameraClearFlags::SolidColor},
              {"Depth", sw::CameraClearFlags::Depth}, {"Nothing", sw::CameraClearFlags::Nothing})
