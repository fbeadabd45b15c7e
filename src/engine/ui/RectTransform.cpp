/*
 * Computes UI rectangles from anchors, pivot and size, and keeps each element's anchored position
 * and its Transform's local x and y in agreement. Rectangles and matrices are resolved by climbing
 * the parents up to a root canvas, which supplies its own. Lazy reads go through Sync, which first
 * adopts a position set from outside; setters change a field and end in Write, which pushes the
 * result to the Transform. The value last written tells the two directions apart. A static list of
 * all elements and a version counter let the frame's layout walk find out whether anything
 * changed.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace sw {

SW_REGISTER_COMPONENT(RectTransform)

void RectTransform::Reflect(Fields<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

RectTransform::RectTransform() : allIndex_(s_all.size()) {
    s_all.push_back(this);
    LayoutChanged();
}

// Removes in constant time by moving the last element into the gap: with A, B, C, destroying A
// puts C at index 0 and updates its allIndex_. The list's order therefore means nothing. The last
// element simply overwrites itself.
RectTransform::~RectTransform() {
    RectTransform* last = s_all.back();
    s_all[allIndex_] = last;
    last->allIndex_ = allIndex_;
    s_all.pop_back();
    LayoutChanged();
}

// Inactive objects are skipped, so moving one does not trigger a walk. The comparison is exact,
// since written_ holds the very value given to the Transform.
bool RectTransform::AnyMovedSinceLayout() {
    for (const RectTransform* rt : s_all) {
        const GameObject* go = rt->gameObject();
        if (!go || !go->activeInHierarchy()) continue;
        if (glm::vec2(go->transform()->localPosition()) != rt->written_) return true;
    }
    return false;
}

// A nested canvas does not count: its element is laid out by its parent like any other.
const Canvas* RectTransform::OwnCanvas() const {
    const GameObject* go = gameObject();
    if (!go) return nullptr;
    const Canvas* c = go->GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

// Recursive through rect() and ParentRect(): the climb ends at a root canvas, at a plain object or
// past the top, the last two giving an empty rectangle.
Rect RectTransform::RectOf(const GameObject* object) {
    if (!object) return {};
    if (const auto* rt = object->GetComponent<RectTransform>()) return rt->rect();
    if (const auto* c = object->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->rect();
    return {};
}

glm::mat4 RectTransform::LocalMatrix(const Transform& t) {
    // Translate * rotate * scale, built in place.
    glm::mat4 m = glm::mat4_cast(t.localRotation());
    const glm::vec3& scale = t.localScale();
    // Scaling the columns multiplies by the scale from the right, so scale acts before rotation.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(t.localPosition(), 1.0f);
    return m;
}

glm::mat4 RectTransform::LocalToScreenOf(const GameObject* object) {
    if (!object) return glm::mat4(1.0f);
    if (const auto* c = object->GetComponent<Canvas>(); c && c->isRootCanvas())
        return c->canvasToScreenMatrix();
    // Sync comes before the matrix is read, or a pending layout change would be missed.
    if (const auto* rt = object->GetComponent<RectTransform>()) rt->Sync();
    const glm::mat4 local = LocalMatrix(*object->transform());
    const GameObject* parent = object->parentObject();
    return parent ? LocalToScreenOf(parent) * local : local;
}

Rect RectTransform::ParentRect() const {
    return RectOf(gameObject() ? gameObject()->parentObject() : nullptr);
}

// The anchors take a share of the parent and sizeDelta adds to it. Parent 800 x 600, anchors (0,
// 0) to (1, 0), sizeDelta (-20, 50): the size is 780 x 50, and a centred pivot puts the lower-left
// corner at (-390, -25).
Rect RectTransform::RectInParent(const Rect& parentRect) const {
    const glm::vec2 size = parentRect.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    if (const Canvas* c = OwnCanvas()) return c->rect();
    return RectInParent(ParentRect());
}

// The pivot picks the point between the two anchors. In a parent spanning -400 to 400, anchors 0
// and 1 with pivot 0.5 give 0.
glm::vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parentRect.min() + parentRect.size() * anchor;
}

void RectTransform::Sync() const {
    if (!gameObject() || OwnCanvas()) return;
    SyncInParent(ParentRect());
}

// Say the reference is 100, anchoredPosition 50 and written_ 150. A tween to 180 differs from
// written_, so anchoredPosition becomes 80. If instead the parent grows and the reference becomes
// 120, the Transform still holds 150, so 50 is kept and 170 is written. Local z is left alone.
void RectTransform::SyncInParent(const Rect& parentRect) const {
    Transform* t = transform();
    if (!t) return;
    const glm::vec3 local = t->localPosition();
    const glm::vec2 reference = AnchorReference(parentRect);
    // Anything but what we wrote last was put there by someone else: keep it.
    if (glm::vec2(local) != written_) anchoredPosition_ = glm::vec2(local) - reference;
    const glm::vec2 want = reference + anchoredPosition_;
    if (want != glm::vec2(local)) t->SetLocalPosition(glm::vec3(want, local.z));
    written_ = want;
}

// Overwrites the Transform without looking for an outside move, so setters that keep the position
// must call Sync first.
void RectTransform::Write() const {
    // Every setter ends here; what it changed may move the elements below.
    LayoutChanged();
    if (!gameObject() || OwnCanvas()) return;
    Transform* t = transform();
    const glm::vec3 local = t->localPosition();
    const glm::vec2 want = AnchorReference(ParentRect()) + anchoredPosition_;
    if (want != glm::vec2(local)) t->SetLocalPosition(glm::vec3(want, local.z));
    written_ = want;
}

glm::vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

// No Sync needed: the new value replaces any outside move.
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    anchoredPosition_ = v;
    Write();
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    // An outside move has to be converted with the old anchors; after the change the reference
    // would be a different one. The setters below sync first for the same reason.
    Sync();
    anchorMin_ = v;
    Write();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    Sync();
    anchorMax_ = v;
    Write();
}

void RectTransform::SetPivot(glm::vec2 v) {
    Sync();
    pivot_ = v;
    Write();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    Sync();
    sizeDelta_ = v;
    Write();
}

glm::vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    Sync();
    const glm::vec2 offset = v - (anchoredPosition_ - sizeDelta_ * pivot_);
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (glm::vec2(1.0f) - pivot_);
    Write();
}

glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

// The mirror case: from the same start, setting 80 gives sizeDelta 120 and position 20, and
// offsetMin stays -40.
void RectTransform::SetOffsetMax(glm::vec2 v) {
    Sync();
    const glm::vec2 offset = v - (anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_));
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    Write();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Sync();
    const int i = axis == RectAxis::Horizontal ? 0 : 1;
    // Solves RectInParent for sizeDelta: parent 800, anchors 0.25 and 0.75, wanted size 500 gives
    // 100.
    sizeDelta_[i] = size - ParentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
    Write();
}

glm::mat4 RectTransform::localToScreenMatrix() const {
    return LocalToScreenOf(gameObject());
}

std::array<glm::vec2, 4> RectTransform::GetScreenCorners() const {
    const glm::mat4 m = localToScreenMatrix();
    const Rect r = rect();
    const glm::vec2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    std::array<glm::vec2, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f));
    return out;
}

// For a rotated element these bounds are larger than the element itself.
Rect RectTransform::screenRect() const {
    const auto corners = GetScreenCorners();
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const auto& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Rect::MinMax(lo, hi);
}

namespace {

// Returns false and leaves local unset when the 2D part cannot be inverted, as with a zero x or y
// scale.
bool ToLocal(const glm::mat4& m, glm::vec2 screenPoint, glm::vec2& local) {
    // Only the plane of the element matters: invert its 2D part.
    const glm::mat3 planar(glm::vec3(m[0].x, m[0].y, 0.0f), glm::vec3(m[1].x, m[1].y, 0.0f),
                           glm::vec3(m[3].x, m[3].y, 1.0f));
    const float det = glm::determinant(planar);
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
    local = glm::vec2(glm::inverse(planar) * glm::vec3(screenPoint, 1.0f));
    return true;
}

}  // namespace

bool RectTransform::ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2& local) const {
    return ToLocal(localToScreenMatrix(), screenPoint, local);
}

bool RectTransform::RectContainsScreenPoint(const glm::mat4& localToScreen, const Rect& rect,
                                            glm::vec2 screenPoint) {
    glm::vec2 local;
    // The && keeps local from being read when no point could be computed.
    return ToLocal(localToScreen, screenPoint, local) && rect.Contains(local);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    return RectContainsScreenPoint(localToScreenMatrix(), rect(), screenPoint);
}

}  // namespace sw
