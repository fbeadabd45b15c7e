/*
 * Keeps a list of animator pointers and, from a hook in the AfterCoroutines phase, hands each one
 * the scaled or unscaled frame delta its updateMode selects.
 */
#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

namespace sw {

AnimatorSystem::AnimatorSystem() {
    hook_ = Engine::Current().AddHook(
        FramePhase::AfterCoroutines, [this] { Tick(); }, HookOrder::Animation);
}

AnimatorSystem::~AnimatorSystem() {
    Engine::Current().RemoveHook(hook_);
}

void AnimatorSystem::Add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.push_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) return;
    *it = nullptr;
    // Erasing here would shift later entries under a running Tick and make it skip one.
    needsCompaction_ = true;
}

void AnimatorSystem::Tick() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Animators added during the pass wait until the next one; indexing stays valid even if
    // push_back reallocates the list.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    }
    if (needsCompaction_) {
        std::erase(animators_, nullptr);
        needsCompaction_ = false;
    }
}

}  // namespace sw
