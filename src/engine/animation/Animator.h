#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace sw {

class IAnimatedPropertySink;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays an animator controller (assets/animators/<controller>.json) on its object and the
// children its clips name. Each frame (see AnimatorSystem) it advances the current state,
// takes the first transition whose conditions hold, cross-fades over the transition's
// duration and writes the weighted clip values. A trigger stays set until a transition
// uses it or it is reset. A missing or malformed controller logs one error naming the file
// and the JSON path; the animator then does nothing. The state is kept while the object is
// inactive.
class Animator : public Component {
    SW_COMPONENT(Animator)
public:
    static constexpr size_t kTriggerHistory = 32;

    std::string controller;
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    static void Reflect(Fields<Animator>& f) {
        f.Field("controller", &Animator::controller)
            .Field("speed", &Animator::speed)
            .Field("updateMode", &Animator::updateMode);
    }

    // Switches to another controller asset, starting in its default state.
    void SetController(const std::string& name);
    bool HasController() const;

    // Goes to a state at once. Without a time, a state that is already playing goes on;
    // with one, it starts over at that normalized time. False for an unknown state.
    bool Play(std::string_view state);
    bool Play(std::string_view state, float normalizedTime);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // For tests and tools.
    std::string_view CurrentStateName() const;
    std::string_view NextStateName() const;  // "" unless in a transition
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    // Of the current state: 0 at its start, 1 at its end; it grows on past 1.
    float NormalizedTime() const { return current_.normalizedTime; }
    bool IsInTransition() const { return inTransition_; }
    // The last trigger names set, oldest first.
    const std::deque<std::string>& LastTriggers() const { return lastTriggers_; }
    // Weight of each motion of the current state's blend, as last evaluated.
    const std::vector<float>& BlendWeights() const { return blendWeights_; }
    const AnimatorController* Controller() const { return controller_.get(); }

    // Finds the clips' targets again (after objects below were replaced).
    void Rebind();
    // One frame: the system calls it with the frame's delta for updateMode.
    void Advance(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct StatePlayback {
        int state = -1;
        float normalizedTime = 0.0f;
    };
    // One animated property of one target, shared by every track that drives it.
    struct Slot {
        AnimatedProperty property = AnimatedProperty::LocalPosition;
        Ref<Transform> target;
        Ref<Component> sinkOwner;
        IAnimatedPropertySink* sink = nullptr;  // valid while sinkOwner is
        int propertyId = -1;
        glm::vec4 rest{0.0f};  // value when bound: what partial weights blend from
        glm::vec4 sum{0.0f};
        glm::vec4 weight{0.0f};
    };
    struct ClipInstance {
        int clip;
        float time;
        float weight;
    };

    void EnsureLoaded();
    void Load();
    void ResetPlayback();
    int Parameter(std::string_view name, AnimatorParameterType type) const;
    void Warn(std::string_view what) const;
    float StateLength(const AnimatorState& state);
    void AdvanceState(StatePlayback& playback, float deltaTime);
    bool ExitReached(const AnimatorTransition& t, float before, float after) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool TryTransitions(float before, float after);
    void Start(const AnimatorTransition& t);
    void GatherInstances(const StatePlayback& playback, float weight, std::vector<float>& weights);
    void ApplyPose();

    std::shared_ptr<const AnimatorController> controller_;
    bool loadAttempted_ = false;
    bool bound_ = false;
    std::string loadedName_;

    // Parameter values, one per controller parameter.
    std::vector<float> floats_;
    std::vector<char> flags_;  // bools and triggers

    StatePlayback current_;
    StatePlayback next_;
    bool inTransition_ = false;
    int transition_ = -1;
    float transitionElapsed_ = 0.0f;

    std::vector<Slot> slots_;
    std::vector<int> trackSlots_;  // per track of the controller, -1 when unbound
    std::vector<ClipInstance> instances_;
    std::vector<float> blendWeights_;   // of the current state
    std::vector<float> nextWeights_;    // of the state being faded to
    std::vector<float> lengthWeights_;  // scratch for a blend's length, maxMotions long
    std::deque<std::string> lastTriggers_;
    mutable std::vector<std::string> warned_;
};

}  // namespace sw

SW_ENUM_NAMES(sw::AnimatorUpdateMode, {"Normal", sw::AnimatorUpdateMode::Normal},
              {"UnscaledTime", sw::AnimatorUpdateMode::UnscaledTime})
