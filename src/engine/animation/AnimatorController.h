#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/BlendTree.h"
#include "engine/content/Reflection.h"

namespace sw {

enum class AnimatorParameterType { Trigger, Float, Bool };
enum class AnimatorConditionMode { If, IfNot, Greater, Less };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
};

struct AnimatorCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;            // normalized time of the source state
    float duration = 0.0f;            // seconds of cross-fade
    float offset = 0.0f;              // normalized time the destination starts at
    bool canTransitionToSelf = true;  // for transitions from "Any"
};

struct AnimatorState {
    std::string name;
    int clip = -1;  // -1 with no blend: an empty state
    bool isBlend = false;
    BlendTree blend;
    float speed = 1.0f;
};

// A parsed, checked animator controller: parameters, clips, states and transitions, read
// from assets/animators/<Name>.json and shared by every animator that names it:
//   {"parameters": [{"name": "eat", "type": "Trigger"},
//                   {"name": "tasty", "type": "Float", "default": 0}],
//    "defaultState": "Idle",
//    "clips": {"Idle": {...}, "Tasty": {...}, "Yucky": {...}},
//    "states": [{"name": "Idle", "clip": "Idle", "speed": 1},
//               {"name": "Blend", "blend": {"parameter": "tasty", "motions": [
//                   {"clip": "Yucky", "threshold": -1}, {"clip": "Tasty", "threshold": 1}]}}],
//    "transitions": [{"from": "Any", "to": "Blend", "trigger": "eat", "duration": 0.2},
//                    {"from": "Blend", "to": "Idle", "exitTime": 1,
//                     "conditions": [{"parameter": "tasty", "mode": "Less", "threshold": 0}]}]}
// A two-parameter blend names "parameterY" too and gives each motion a "position" [x, y].
// Transitions are tried in file order, those from "Any" first; a transition needs a
// trigger, a condition or an exit time.
class AnimatorController {
public:
    // Loads and checks a controller by asset name (cached while the file's parsed JSON is);
    // throws ContentError naming the file and the JSON path of the fault.
    static std::shared_ptr<const AnimatorController> Load(const std::string& name);
    static std::shared_ptr<const AnimatorController> Parse(const Json& j, ReadContext& ctx);

    const std::string& file() const { return file_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimationClip>& clips() const { return clips_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    int trackCount() const { return trackCount_; }
    int maxMotions() const { return maxMotions_; }

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int FindClip(std::string_view name) const;

private:
    std::string file_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimationClip> clips_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
    int trackCount_ = 0;
    int maxMotions_ = 1;
};

}  // namespace sw

SW_ENUM_NAMES(sw::AnimatorParameterType, {"Trigger", sw::AnimatorParameterType::Trigger},
              {"Float", sw::AnimatorParameterType::Float},
              {"Bool", sw::AnimatorParameterType::Bool})
SW_ENUM_NAMES(sw::AnimatorConditionMode, {"If", sw::AnimatorConditionMode::If},
              {"IfNot", sw::AnimatorConditionMode::IfNot},
              {"Greater", sw::AnimatorConditionMode::Greater},
              {"Less", sw::AnimatorConditionMode::Less})
