/*
 * Keeps an object at an offset from a target: Start places it there outright, then LateUpdate
 * closes part of the gap each frame.
 */
#include "game/runner/FollowTarget.h"

SW_REGISTER_COMPONENT(FollowTarget)

void FollowTarget::Start() {
    FixPosition();
}

void FollowTarget::FixPosition() {
    if (const sw::Transform* target = Target.Get())
        transform()->SetPosition(target->position() + Offset);
}

void FollowTarget::LateUpdate() {
    const sw::Transform* target = Target.Get();
    if (!target) return;
    // With a MovePow of 0.5 on an axis, a gap of 4 becomes 2, then 1, whatever the frame time.
    const glm::vec3 goal = target->position() + Offset;
    const glm::vec3 pos = transform()->position();
    // Per-frame fractions, per axis.
    transform()->SetPosition(pos + (goal - pos) * MovePow);
}
