/*
 * Keeps a local position, rotation and scale per object and works out the world placement and
 * matrix from the parent chain when they are needed. Changes mark the transform and what is below
 * it as stale and tell the listener once until it acknowledges; EnsurePlacement and UpdateMatrix
 * later clear the marks. Where the parent's world placement is the identity, world equals local,
 * and position and rotation setters can update the cached values in place. The hierarchy itself
 * lives in the GameObject lists, which SetParent and SetSiblingIndex rearrange.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace sw {

namespace {
// angleAxis of +0 is exactly the identity: most turns are about one axis, and the sine and
// cosine of the others need not be taken. (-0 gives signed zeros, so it takes the long way.)
glm::quat AxisTurn(float radians, const glm::vec3& axis) {
    if (radians == 0.0f && !std::signbit(radians)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(radians, axis);
}
}  // namespace

glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = AxisTurn(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = AxisTurn(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = AxisTurn(r.z, glm::vec3(0, 0, 1));
    // Z is applied first, then X, then Y; QuatToEuler relies on this order.
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // Inverse of Y * X * Z; angles in [0, 360) like the authoring tools show them.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float x, y, z;
    const float sx = -m[2][1];
    // Pitch beyond about 89.2 degrees: Y and Z then turn about nearly the same axis and cannot be
    // told apart. Z is set to 0 and Y carries the whole turn.
    if (sx > 0.9999f || sx < -0.9999f) {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    } else {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // -90 becomes 270. A tiny negative angle can round to exactly 360 here, which the next
        // line brings back to 0.
        if (deg[i] < 0.0f) deg[i] += 360.0f;
        if (deg[i] >= 360.0f) deg[i] -= 360.0f;
    }
    return deg;
}

Transform::~Transform() {
    // A destroyed transform reports -1 - token, so token 5 arrives as -6; the same formula turns
    // it back.
    if (listener_) listener_->OnTransformChanged(*this, -1 - listenerToken_);
}

void Transform::SetListener(Listener* listener, int32_t token) {
    listener_ = listener;
    listenerToken_ = token;
    reported_ = false;
}

// The placement must be refreshed as well: a parent's move skips transforms that are still stale,
// so without it the next such move would go unreported.
void Transform::AcknowledgeChange() {
    reported_ = false;
    EnsurePlacement();
}

void Transform::Report() {
    if (listener_ && !reported_) {
        reported_ = true;
        listener_->OnTransformChanged(*this, listenerToken_);
    }
}

// A stale transform has only stale ones below it, each reported when it became stale and
// not acknowledged since (acknowledging brings it up to date): the walk stops there.
void Transform::InvalidateChildren() {
    if (state_ & kChildrenStale) return;
    for (const auto& child : gameObject()->children_) child->transform_->InvalidateFromParent();
    state_ |= kChildrenStale;
}

void Transform::InvalidateFromParent() {
    ++moves_;  // also when already stale: it may have been from a turn of its own
    if (state_ & kPlacementStale) return;
    state_ |= kPlacementStale | kMatrixStale;
    Report();
    InvalidateChildren();
}

void Transform::Invalidate() {
    ++moves_;
    const bool wasStale = state_ & kPlacementStale;
    state_ |= kPlacementStale | kMatrixStale;
    Report();
    if (!wasStale) InvalidateChildren();
}

bool Transform::LocalIsIdentity() const {
    return localPosition_ == glm::vec3(0.0f) &&
           localRotation_ == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && localScale_ == glm::vec3(1.0f);
}

// True when there is no parent, or when the parent's own world placement is the identity. The
// parent is brought up to date first because its kIdentity bit cannot be relied on while it is
// stale.
bool Transform::WorldIsLocal() const {
    const Transform* p = parent();
    if (!p) return true;
    p->EnsurePlacement();
    return (p->state_ & kIdentity) != 0;
}

// Callers change the local values first and make sure WorldIsLocal holds. Children read kIdentity
// to choose their own path, so it is worked out again here.
void Transform::UpdatedInPlace() {
    if (state_ & kPlacementStale) {
        Invalidate();
        return;
    }
    // The world placement is the local one: keep it current instead of recomputing it.
    ++moves_;
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    state_ = static_cast<uint8_t>((state_ & ~kIdentity) | kMatrixStale |
                                  (LocalIsIdentity() ? kIdentity : 0));
    Report();
    InvalidateChildren();
}

void Transform::EnsurePlacement() const {
    if (!(state_ & kPlacementStale)) return;
    bool identity = LocalIsIdentity();
    // This child is about to be current, so the parent may no longer claim that its children are
    // stale; otherwise its next move would skip this one.
    if (const Transform* p = parent()) p->state_ &= static_cast<uint8_t>(~kChildrenStale);
    if (WorldIsLocal()) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
    } else {
        const Transform* p = parent();
        worldPosition_ = glm::vec3(p->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f));
        // The parent's worldRotation_ can be read directly because WorldIsLocal has just refreshed
        // it.
        worldRotation_ = p->worldRotation_ * localRotation_;
        identity = false;
    }
    state_ = static_cast<uint8_t>((state_ & ~(kPlacementStale | kIdentity)) |
                                  (identity ? kIdentity : 0));
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    if (!(state_ & kPlacementStale) && WorldIsLocal())
        UpdatedInPlace();
    else
        Invalidate();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    const uint32_t moves = moves_;  // a turn: only what is below moves
    if (!(state_ & kPlacementStale) && WorldIsLocal())
        UpdatedInPlace();
    else
        Invalidate();
    moves_ = moves;
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Invalidate();
}

glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    SetLocalRotation(EulerToQuat(d));
}

void Transform::UpdateMatrix() const {
    EnsurePlacement();
    if (state_ & kMatrixStale) {
        // Translation * rotation * scale, written out.
        const glm::mat3 r = glm::mat3_cast(localRotation_);
        const glm::mat4 local(
            glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f),
            glm::vec4(r[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
        world_ = WorldIsLocal() ? local : parent()->localToWorldMatrix() * local;
        state_ &= static_cast<uint8_t>(~kMatrixStale);
    }
}

void Transform::SetPosition(const glm::vec3& p) {
    if (WorldIsLocal()) {
        localPosition_ = p;
        UpdatedInPlace();
        return;
    }
    // With an unrotated parent at (10, 0, 0) and scale 2, the world point (14, 0, 0) becomes local
    // (2, 0, 0).
    SetLocalPosition(glm::vec3(glm::inverse(parent()->localToWorldMatrix()) * glm::vec4(p, 1.0f)));
}

void Transform::SetRotation(const glm::quat& q) {
    if (WorldIsLocal()) {
        localRotation_ = glm::normalize(q);
        const uint32_t moves = moves_;
        UpdatedInPlace();
        moves_ = moves;
        return;
    }
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(glm::inverse(parent()->rotation()) * q);
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(EulerToQuat(d));
}

// Multiplies the scales up the chain axis by axis and ignores rotation, so it is only approximate
// where a rotated object sits under an unevenly scaled one.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // Followers set both every frame: one update in place instead of two.
    if (WorldIsLocal()) {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
        UpdatedInPlace();
        return;
    }
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(v, 0.0f));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    if (space == Space::Self)
        SetPosition(position() + TransformDirection(delta));
    else
        SetPosition(position() + delta);
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat r = EulerToQuat(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, and the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 r = glm::cross(worldUp, f);
    // The view runs along worldUp, as when looking straight up, so the Z axis stands in to give a
    // sideways direction.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    // The columns are the images of local X, Y and Z, so local +Z ends up pointing at the target.
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent_;
    return p ? p->transform_ : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = gameObject();
    GameObject* target = newParent ? newParent->gameObject() : nullptr;
    if (target == self->parent_) return;
    if (!self->parent_ && !self->scene_) return;  // detached: its owner attaches it
    // Covers a target equal to this object as well as one anywhere below it.
    for (GameObject* a = target; a; a = a->parent_)
        if (a == self) return;  // would make a cycle

    // Read before the move, because afterwards they would be computed from the new parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    std::unique_ptr<GameObject> owned = self->ReleaseFromOwner();
    if (target) {
        target->AdoptChild(std::move(owned));
    } else {
        self->scene_->roots_.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = target ? target->transform_->lossyScale() : glm::vec3(1.0f);
        glm::vec3 s = worldScale;
        // World scale 6 under a parent of scale 2 gives local 3. An axis on which the parent's
        // scale is 0 cannot be divided and keeps the world value.
        for (int i = 0; i < 3; ++i) s[i] = parentScale[i] != 0.0f ? s[i] / parentScale[i] : s[i];
        SetLocalScale(s);
    }
    // Invalidate passes over the children of a transform already marked stale, so the mark is
    // cleared to have it walk them.
    state_ &= static_cast<uint8_t>(~kPlacementStale);
    Invalidate();
    self->RefreshActivation();
}

int Transform::childCount() const {
    return static_cast<int>(gameObject()->children_.size());
}

Transform* Transform::GetChild(int index) const {
    const auto& c = gameObject()->children_;
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return c[static_cast<size_t>(index)]->transform_;
}

// Matches direct children, one level per path part: "Arm/Hand" looks for Arm here, then Hand below
// it. Among siblings of the same name only the first is followed, and an empty path gives this
// transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : current->gameObject()->children_) {
            if (child->name_ == part) {
                next = child->transform_;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    const GameObject* self = gameObject();
    const auto& list = self->parent_ ? self->parent_->children_ : self->scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == self) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* self = gameObject();
    if (!self->parent_ && !self->scene_) return;
    auto& list = self->parent_ ? self->parent_->children_ : self->scene_->roots_;
    const int from = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == index) return;
    auto owned = std::move(list[static_cast<size_t>(from)]);
    // The index is the final position: moving A to 2 in A, B, C first leaves B, C, and the insert
    // then gives B, C, A.
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    GameObject* self = gameObject();
    if (!self->parent_ && !self->scene_) return;
    const auto& list = self->parent_ ? self->parent_->children_ : self->scene_->roots_;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

// A transform counts as a child of itself; a null other gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

// The next child moves up to index 0 as the first one leaves, so the loop ends when none remain.
// World placement is kept.
void Transform::DetachChildren() {
    while (childCount() > 0) GetChild(0)->SetParent(nullptr, true);
}

}  // namespace sw
