#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace sw {

class Animator;

// Advances every enabled animator once per frame, after Update and the sequences and
// before LateUpdate, so parameters set in Update show in the same frame's pose and
// LateUpdate sees the animated transforms.
class AnimatorSystem : public EngineService {
public:
    AnimatorSystem();
    ~AnimatorSystem() override;
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    static AnimatorSystem& Get() { return Engine::Current().Service<AnimatorSystem>(); }

    void Add(Animator* animator);
    void Remove(Animator* animator);

private:
    void Tick();

    // Removal during a pass (an animated "active" track can switch animators off) leaves
    // a hole that is compacted after the pass.
    std::vector<Animator*> animators_;
    bool needsCompaction_ = false;
    Engine::HookToken hook_ = 0;
};

}  // namespace sw
