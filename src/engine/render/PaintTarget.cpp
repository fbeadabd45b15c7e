/*
 * Turns world-space hits into a bounded list of local-space marks, oldest first, and then notifies
 * the OnPaint handlers. Paint registers a target that has no registry before the handlers run,
 * while ClearPaint, OnDestroy and the destructor go through Unregister. Handlers may be added or
 * removed during a hit, because entries are erased only once the outermost Invoke ends.
 */
#include "engine/render/PaintTarget.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/PaintTargetRegistry.h"

namespace sw {

SW_REGISTER_COMPONENT(PaintTarget)

uint64_t PaintTarget::PaintEvent::Add(PaintHandler handler) {
    // An empty handler still uses up a token but is not stored, so removing it later does nothing.
    const uint64_t token = next_++;
    if (handler) entries_.push_back({token, std::move(handler)});
    return token;
}

void PaintTarget::PaintEvent::Remove(uint64_t token) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].token != token) continue;
        if (depth_ > 0)
            entries_[i].fn = nullptr;  // compacted once the running invocation ends
        else
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

size_t PaintTarget::PaintEvent::size() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return e.fn != nullptr; }));
}

void PaintTarget::PaintEvent::Invoke(int paintType) {
    // Counts nested calls, since a handler may paint this target again; erasing in an inner call
    // would shift the entries the outer loop is walking.
    ++depth_;
    const size_t n = entries_.size();  // handlers added now wait for the next hit
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].fn) {
            // A copy: the handler may remove itself, which clears the stored one.
            PaintHandler fn = entries_[i].fn;
            fn(paintType);
        }
    }
    if (--depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.fn == nullptr; });
}

PaintTarget::~PaintTarget() {
    Unregister();
}

void PaintTarget::OnDestroy() {
    Unregister();
}

void PaintTarget::Unregister() {
    if (registry_) registry_->Remove(this);
}

bool PaintTarget::Paint(const glm::vec3& worldPoint, const Color& color, float radius,
                        int paintType) {
    if (!isActiveAndEnabled()) return false;
    const Transform* t = transform();
    const glm::vec3 scale = glm::abs(t->lossyScale());
    const float s = std::max({scale.x, scale.y, scale.z});
    PaintMark mark;
    mark.localPosition = t->InverseTransformPoint(worldPoint);
    mark.color = color;
    // The largest axis scale converts the radius: 0.1 at scale (1, 2, 1) is stored as 0.05. At
    // zero scale it is kept undivided.
    mark.radius = s > 0.0f ? radius / s : radius;
    mark.paintType = paintType;

    // A limit below 1 still keeps one mark. If maxMarks was lowered, the next hit drops all the
    // surplus, oldest first.
    const size_t cap = static_cast<size_t>(std::max(maxMarks, 1));
    if (marks_.capacity() < cap) marks_.reserve(cap);
    while (marks_.size() >= cap) marks_.erase(marks_.begin());
    marks_.push_back(mark);
    ++paintCount_;
    if (!registry_) Engine::Current().Service<PaintTargetRegistry>().Add(this);
    OnPaint.Invoke(paintType);
    return true;
}

void PaintTarget::ClearPaint() {
    marks_.clear();
    paintCount_ = 0;
    Unregister();
}

void PaintTarget::ClearAll() {
    if (!Engine::HasCurrent()) return;
    if (auto* r = Engine::Current().FindService<PaintTargetRegistry>()) r->ClearAll();
}

}  // namespace sw
