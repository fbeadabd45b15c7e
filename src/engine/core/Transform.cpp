/*
 * Keeps an object's placement relative to its parent and derives the world placement from it on
 * demand. Setters write the local values and mark this object and its descendants stale;
 * localToWorldMatrix rebuilds a stale matrix after asking the parent for its own. World setters
 * convert into the parent's space and then go through the local setters, so the local values are
 * the only ones that count. Hierarchy calls move the owning GameObject between a parent's child
 * list and the root list of its scene.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace sw {

// The rightmost factor acts first, so a vector is turned about Z, then X, then Y; QuatToEuler
// relies on this order.
glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // Inverse of Y * X * Z; angles in [0, 360) like the authoring tools show them.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float x, y, z;
    const float sx = -m[2][1];
    // Within about 0.8 degrees of straight up or down, Y and Z turn about nearly the same axis and
    // can't be told apart, so Z is fixed at 0 and Y takes the whole turn.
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
        // Brings the asin and atan2 results into range: -30 becomes 330. A tiny negative such as
        // -1e-6 rounds to 360 when 360 is added, which the next test turns into 0.
        if (deg[i] < 0.0f) deg[i] += 360.0f;
        if (deg[i] >= 360.0f) deg[i] -= 360.0f;
    }
    return deg;
}

void Transform::MarkDirty() {
    // A stale transform already has stale descendants, because a matrix is refreshed only after
    // its parent's, so the walk can stop here.
    if (dirty_) return;
    dirty_ = true;
    for (const auto& child : gameObject()->children_) child->transform_->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    // Keeps the quaternion at unit length, so rounding errors from many small rotations don't
    // build up.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    SetLocalRotation(EulerToQuat(d));
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Scale acts on a point first, then rotation, then translation, and last the parent's
        // matrix, whose own call refreshes any stale ancestors.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
        const Transform* p = parent();
        world_ = p ? p->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

// Needs an invertible parent matrix, so no ancestor may have a zero scale.
void Transform::SetPosition(const glm::vec3& p) {
    const Transform* par = parent();
    SetLocalPosition(par ? glm::vec3(glm::inverse(par->localToWorldMatrix()) * glm::vec4(p, 1.0f))
                         : p);
}

// Multiplies the local rotations up to the root and leaves scale out, which a rotation read from
// the world matrix would have mixed in.
glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    for (const Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(const glm::quat& q) {
    const Transform* par = parent();
    SetLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(EulerToQuat(d));
}

// Multiplies axis by axis and ignores rotation. A rotated child under an unevenly scaled parent is
// really sheared, which three numbers can't express.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}

// The 0 in w drops the translation but scale still applies, unlike TransformDirection, which only
// rotates.
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(v, 0.0f));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    // Self turns delta by the world rotation without scaling it: (0, 0, 1) moves one world unit
    // forward even under a scaled parent.
    if (space == Space::Self)
        SetPosition(position() + TransformDirection(delta));
    else
        SetPosition(position() + delta);
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat r = EulerToQuat(eulerDegrees);
    // Multiplied on the right, r turns about the object's own axes; on the left, as in the other
    // branch, about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 r = glm::cross(worldUp, f);
    // When the direction is parallel to worldUp the cross product vanishes and world Z stands in:
    // looking straight up, f = (0, 1, 0) gives r = (-1, 0, 0) and u = (0, 0, 1).
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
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
    for (GameObject* a = target; a; a = a->parent_)
        if (a == self) return;  // would make a cycle

    // Read before the move, since all three depend on the current chain of parents.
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
        // World scale 6 under a parent scale of 2 gives local 3. A parent axis of 0 can't be
        // divided out, so that axis takes the world value.
        for (int i = 0; i < 3; ++i) s[i] = parentScale[i] != 0.0f ? s[i] / parentScale[i] : s[i];
        SetLocalScale(s);
    }
    // Clearing the flag first keeps MarkDirty from returning early, so the children are reached
    // even if this transform was already stale.
    dirty_ = false;
    MarkDirty();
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

// Looks only at direct children on each level and takes the first one with a matching name. An
// empty path returns this transform; a part without a match returns null.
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

// Searches the list from the front; the object must have a parent or a scene.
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
    // The index counts places after the removal: moving A in [A, B, C] to 2 leaves [B, C], then
    // inserts A at the end.
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    GameObject* self = gameObject();
    if (!self->parent_ && !self->scene_) return;
    const auto& list = self->parent_ ? self->parent_->children_ : self->scene_->roots_;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

// The walk begins at this transform, so it counts as a child of itself; null gives false.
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

// Takes index 0 each time because SetParent removes that child from the list; a rising index would
// skip children. They keep their world placement.
void Transform::DetachChildren() {
    while (childCount() > 0) GetChild(0)->SetParent(nullptr, true);
}

}  // namespace sw
