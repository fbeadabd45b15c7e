#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace sw {

// The axes in which Translate and Rotate read their argument: the world's or the object's own.
enum class Space { World, Self };

// Position, rotation and scale of an object, relative to its parent. Axes as in the
// game's authoring convention: +X right, +Y up, +Z forward; Euler angles in degrees,
// applied Z, then X, then Y.
class Transform final : public Component {
public:
    const char* TypeName() const override { return "Transform"; }

    // Local placement.
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World placement (the cached values, brought up to date when stale).
    glm::vec3 position() const {
        if (state_ & kPlacementStale) EnsurePlacement();
        return worldPosition_;
    }
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const {
        if (state_ & kPlacementStale) EnsurePlacement();
        return worldRotation_;
    }
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    // Built from the rotation alone, so scale doesn't change the length of these axes.
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    const glm::mat4& localToWorldMatrix() const {
        if (state_ & (kPlacementStale | kMatrixStale)) UpdateMatrix();
        return world_;
    }
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    glm::vec3 TransformPoint(const glm::vec3& p) const {
        return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
    }
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const {
        return glm::inverse(rotation()) * d;
    }
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const;
    // With worldPositionStays the local values are recomputed to hold the object in place; without
    // it they are kept, so the object shifts with its new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // Finds a descendant by a slash-separated path of child names ("Body/Face").
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    Transform* root() const;
    void DetachChildren();

    // Engine support: one listener (the physics world) hears when the world placement of
    // this transform may have changed, once until it calls AcknowledgeChange().
    class Listener {
    public:
        virtual void OnTransformChanged(Transform& t, int32_t token) = 0;

    protected:
        ~Listener() = default;
    };
    void SetListener(Listener* listener, int32_t token);
    Listener* listener() const { return listener_; }
    int32_t listenerToken() const { return listenerToken_; }
    // Also brings the cached world placement up to date, which the next report relies on.
    void AcknowledgeChange();
    // Changes whenever the world position or scale may have changed: a turn of this transform
    // alone (its own rotation setters) leaves it as it was.
    uint32_t moveVersion() const { return moves_; }

    ~Transform() override;

private:
    friend class GameObject;
    enum State : uint8_t {
        kPlacementStale = 1 << 0,  // worldPosition_ and worldRotation_
        kMatrixStale = 1 << 1,
        kIdentity = 1 << 2,       // the world placement is the identity (while not stale)
        kChildrenStale = 1 << 3,  // every child is stale (cleared when one is brought up to date)
    };
    // This transform's local placement changed (or its parent did): everything it caches is
    // stale, and so is all of it below.
    void Invalidate();
    void InvalidateFromParent();
    void InvalidateChildren();
    // Placement changed on a transform whose world equals its local placement.
    void UpdatedInPlace();
    bool LocalIsIdentity() const;
    void EnsurePlacement() const;
    void UpdateMatrix() const;
    // World equals local: no parent, or an identity one.
    bool WorldIsLocal() const;
    void Report();

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable uint8_t state_ = kPlacementStale | kMatrixStale;
    bool reported_ = false;
    uint32_t moves_ = 0;
    int32_t listenerToken_ = -1;
    Listener* listener_ = nullptr;
};

glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace sw
