/*
 * Plays an animator controller: a state machine whose states sample clips or blend trees and whose
 * result is written to the objects below this one. Load fetches the controller and resets
 * parameters and playback; Rebind maps each clip track to a slot, one per animated property, with
 * its rest value. Advance then moves state times, finishes or starts transitions and ends in
 * ApplyPose, which sums weighted track samples per slot before writing them. Parameters set from
 * outside wait in floats_ and flags_ until the next Advance reads them. Loading and binding happen
 * on demand, so calls made before Awake work too.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/animation/AnimatorSystem.h"
#include "engine/animation/IAnimatedPropertySink.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sw {

SW_REGISTER_COMPONENT(Animator)

namespace {

// States without a clip (or with clips of no length) time as one second, so their exit
// times still mean something.
constexpr float kEmptyStateLength = 1.0f;
// Weights summing to this or more are treated as whole: no rest pose mixed in.
constexpr float kFullWeight = 0.9999f;
// Summed frame times fall a hair short of a whole number of frames.
constexpr float kTimeTolerance = 1e-5f;

// Brings an angle into the range above -180 up to and including 180: 350 gives -10, 540 gives 180
// and -180 gives 180.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

void Animator::Awake() {
    EnsureLoaded();
}

void Animator::OnEnable() {
    AnimatorSystem::Get().Add(this);
}

void Animator::OnDisable() {
    // The system is looked up rather than assumed, since it may be absent by now; then there is no
    // list to leave.
    if (auto* system = Engine::Current().FindService<AnimatorSystem>()) system->Remove(this);
}

// Reloads even when the name is unchanged, so parameters return to their defaults and playback to
// the default state. Assigning the controller field alone reloads at the next EnsureLoaded, and
// only if the name differs.
void Animator::SetController(const std::string& name) {
    controller = name;
    Load();
}

bool Animator::HasController() const {
    const_cast<Animator*>(this)->EnsureLoaded();
    return controller_ != nullptr;
}

void Animator::EnsureLoaded() {
    // A failed load is not repeated on each call: Load records the attempt and the name before it
    // tries, so only a new name or SetController leads to another attempt.
    if (!loadAttempted_ || loadedName_ != controller) Load();
}

void Animator::Load() {
    loadAttempted_ = true;
    loadedName_ = controller;
    controller_.reset();
    bound_ = false;
    slots_.clear();
    trackSlots_.clear();
    warned_.clear();
    floats_.clear();
    flags_.clear();
    // With controller_ still null this sets the current state to -1, which is what remains if the
    // name is empty or loading fails. The second call at the end picks the default state.
    ResetPlayback();
    if (controller.empty()) return;
    try {
        controller_ = AnimatorController::Load(controller);
    } catch (const ContentError& e) {
        const std::string owner = gameObject() ? gameObject()->name() : std::string();
        Content::ReportError("Animator on \"" + owner + "\": " + e.what());
        return;
    }
    // Both arrays get an entry for every parameter, whatever its type, so one parameter index fits
    // either. Triggers start cleared.
    for (const AnimatorParameter& p : controller_->parameters()) {
        floats_.push_back(p.defaultFloat);
        flags_.push_back(p.type == AnimatorParameterType::Bool && p.defaultBool ? 1 : 0);
    }
    // Room for the largest blend tree, twice for instances_ because two states play during a
    // transition. lengthWeights_ is resized rather than reserved, as StateLength has the tree
    // write straight into its data.
    const size_t motions = static_cast<size_t>(controller_->maxMotions());
    instances_.reserve(2 * motions);
    blendWeights_.reserve(motions);
    nextWeights_.reserve(motions);
    lengthWeights_.resize(motions);
    ResetPlayback();
}

void Animator::ResetPlayback() {
    current_ = {controller_ ? controller_->defaultState() : -1, 0.0f};
    next_ = {};
    inTransition_ = false;
    transition_ = -1;
    transitionElapsed_ = 0.0f;
    blendWeights_.clear();
}

// Logs each distinct text once until the next Load clears the list, so a problem met every frame
// does not flood the log.
void Animator::Warn(std::string_view what) const {
    std::string text(what);
    if (std::find(warned_.begin(), warned_.end(), text) != warned_.end()) return;
    warned_.push_back(text);
    const std::string owner = gameObject() ? gameObject()->name() : std::string();
    const std::string file = controller_ ? controller_->file() : controller;
    Log::Warning("Animator on \"" + owner + "\" (" + file + "): " + text);
}

// Index of the parameter, or -1 with a warning when the name is unknown or the type differs. The
// setters then do nothing and the getters return false or 0.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    const_cast<Animator*>(this)->EnsureLoaded();
    if (!controller_) return -1;
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        Warn("no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    const AnimatorParameterType actual = controller_->parameters()[static_cast<size_t>(index)].type;
    if (actual != type) {
        Warn("parameter \"" + std::string(name) + "\" is a " + EnumToString(actual) + ", not a " +
             EnumToString(type));
        return -1;
    }
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    // Recorded before the name is checked, so the history also holds triggers the controller does
    // not have. The oldest name goes once the limit is passed.
    lastTriggers_.emplace_back(name);
    if (lastTriggers_.size() > kTriggerHistory) lastTriggers_.pop_front();
    // The flag stays set over any number of frames until a transition with this condition starts
    // or ResetTrigger clears it.
    if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0)
        flags_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0)
        flags_[static_cast<size_t>(i)] = 0;
}

bool Animator::GetTrigger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Trigger);
    return i >= 0 && flags_[static_cast<size_t>(i)] != 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float); i >= 0)
        floats_[static_cast<size_t>(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? floats_[static_cast<size_t>(i)] : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool); i >= 0)
        flags_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && flags_[static_cast<size_t>(i)] != 0;
}

// Ends a running transition at once and never restarts a state needlessly. If the state is the
// transition's target, its time so far is kept; if it is already playing with no transition,
// nothing changes. Otherwise it begins at 0, even when it is the state a transition was just
// leaving.
bool Animator::Play(std::string_view state) {
    EnsureLoaded();
    if (!controller_) return false;
    const int s = controller_->FindState(state);
    if (s < 0) {
        Warn("no state \"" + std::string(state) + "\"");
        return false;
    }
    if (inTransition_ && next_.state == s) {
        current_ = next_;
    } else if (inTransition_ || current_.state != s) {
        current_ = {s, 0.0f};
    }
    inTransition_ = false;
    transition_ = -1;
    return true;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    if (!Play(state)) return false;
    current_.normalizedTime = normalizedTime;
    return true;
}

// During a transition this is still the state being left; the target becomes current when the
// transition ends.
std::string_view Animator::CurrentStateName() const {
    if (!controller_ || current_.state < 0) return {};
    return controller_->states()[static_cast<size_t>(current_.state)].name;
}

std::string_view Animator::NextStateName() const {
    if (!controller_ || !inTransition_) return {};
    return controller_->states()[static_cast<size_t>(next_.state)].name;
}

// Seconds that one unit of normalized time lasts. A blend tree uses the weighted mean of its
// clips: lengths 1 and 3 with weights 0.25 and 0.75 give 2.5. It follows the parameters, so a
// blend state's pace can change from frame to frame.
float Animator::StateLength(const AnimatorState& state) {
    const auto& clips = controller_->clips();
    float length = 0.0f;
    if (state.isBlend) {
        const BlendTree& tree = state.blend;
        const float x = floats_[static_cast<size_t>(tree.parameterX)];
        const float y =
            tree.twoDimensional() ? floats_[static_cast<size_t>(tree.parameterY)] : 0.0f;
        tree.Weights(x, y, lengthWeights_.data());
        for (size_t i = 0; i < tree.motions.size(); ++i)
            length += lengthWeights_[i] * clips[static_cast<size_t>(tree.motions[i].clip)].length;
    } else if (state.clip >= 0) {
        length = clips[static_cast<size_t>(state.clip)].length;
    }
    return length > 0.0f ? length : kEmptyStateLength;
}

void Animator::AdvanceState(StatePlayback& playback, float deltaTime) {
    const AnimatorState& state = controller_->states()[static_cast<size_t>(playback.state)];
    // Time is counted in state lengths and is not wrapped here: 0.5 seconds at speed 2 in a state
    // of length 4 adds 0.25, and a looping state goes on past 1. ExitReached relies on the whole
    // part to count cycles.
    playback.normalizedTime += deltaTime * state.speed / StateLength(state);
}

bool Animator::ExitReached(const AnimatorTransition& t, float before, float after) const {
    if (!t.hasExitTime) return true;
    const AnimatorState& state = controller_->states()[static_cast<size_t>(current_.state)];
    int clip = state.clip;
    // Whether a blend tree loops is judged by its first motion, so the others should loop alike.
    if (state.isBlend) clip = state.blend.motions.front().clip;
    const bool looping = clip >= 0 && controller_->clips()[static_cast<size_t>(clip)].loop;
    // From 1 up, the exit time counts from the state's start: 2.5 means two and a half cycles. A
    // state that does not loop is also compared directly, so once passed the exit stays open while
    // time runs forward.
    if (t.exitTime >= 1.0f || !looping) return after >= t.exitTime;
    // Inside a looping state the exit time comes round once per cycle.
    const float cycle = std::floor(after);
    // The second test catches a frame that steps over the exit time: with exit time 0.9, going
    // from 0.85 to 1.05 leaves a fraction of only 0.05, but the cycle changed from 0 to 1, so the
    // exit counts as reached.
    return after - cycle >= t.exitTime || std::floor(before) < cycle;
}

// True when all conditions hold, so a transition without conditions depends on its exit time
// alone. Greater and Less are strict: a value equal to the threshold fails both, and so does NaN.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const size_t p = static_cast<size_t>(c.parameter);
        switch (c.mode) {
            case AnimatorConditionMode::If:
                if (!flags_[p]) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (flags_[p]) return false;
                break;
            case AnimatorConditionMode::Greater:
                if (!(floats_[p] > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(floats_[p] < c.threshold)) return false;
                break;
        }
    }
    return true;
}

// Transitions from any state are tried before those of the current state, each group in the
// controller's order, and the first that fits wins. At most one starts per call.
bool Animator::TryTransitions(float before, float after) {
    const auto& transitions = controller_->transitions();
    for (int pass = 0; pass < 2; ++pass) {
        const int from = pass == 0 ? AnimatorTransition::kAnyState : current_.state;
        for (const AnimatorTransition& t : transitions) {
            if (t.from != from) continue;
            if (from == AnimatorTransition::kAnyState && !t.canTransitionToSelf &&
                t.to == current_.state)
                continue;
            if (!ExitReached(t, before, after) || !ConditionsHold(t)) continue;
            Start(t);
            // The index comes from the element's address, which requires t to be a reference into
            // the vector and not a copy. An instant transition is already over after Start, so its
            // index is cleared again.
            transition_ = static_cast<int>(&t - transitions.data());
            if (!inTransition_) transition_ = -1;
            return true;
        }
    }
    return false;
}

void Animator::Start(const AnimatorTransition& t) {
    const auto& parameters = controller_->parameters();
    // Consumes the triggers this transition asked for, so one SetTrigger starts one transition.
    // Bools keep their value, and triggers used only by other transitions stay set.
    for (const AnimatorCondition& c : t.conditions)
        if (parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            flags_[static_cast<size_t>(c.parameter)] = 0;
    // An instant change never sets inTransition_, so ApplyPose can divide by the duration of a
    // running transition without meeting zero.
    if (t.duration <= 0.0f) {
        current_ = {t.to, t.offset};
        inTransition_ = false;
        return;
    }
    next_ = {t.to, t.offset};
    inTransition_ = true;
    transitionElapsed_ = 0.0f;
}

void Animator::Advance(float deltaTime) {
    EnsureLoaded();
    if (!controller_) return;
    // Binding waits for the first Advance after a load, so the rest values are those the objects
    // have at that moment.
    if (!bound_) Rebind();
    const float dt = deltaTime * speed;
    float before = current_.normalizedTime;
    AdvanceState(current_, dt);
    float after = current_.normalizedTime;
    if (inTransition_) {
        AdvanceState(next_, dt);
        // The absolute value lets a transition finish while a negative speed plays the states
        // backwards.
        transitionElapsed_ += std::abs(dt);
        const AnimatorTransition& t = controller_->transitions()[static_cast<size_t>(transition_)];
        if (transitionElapsed_ >= t.duration - kTimeTolerance) {
            current_ = next_;
            inTransition_ = false;
            transition_ = -1;
            // The new current state has its own clock, so the old state's times must not reach
            // ExitReached. Equal values also mean no cycle change is seen this frame.
            before = after = current_.normalizedTime;
        }
    }
    // A running transition cannot be interrupted by another, but one that ended just above can be
    // followed by the next in the same frame.
    if (!inTransition_) TryTransitions(before, after);
    ApplyPose();
}

// Adds the clips this state plays, each with its share of the state's weight: a state at 0.5 whose
// tree gives 0.75 and 0.25 adds 0.375 and 0.125. Clips without weight are left out and so are not
// sampled.
void Animator::GatherInstances(const StatePlayback& playback, float weight,
                               std::vector<float>& weights) {
    const AnimatorState& state = controller_->states()[static_cast<size_t>(playback.state)];
    const auto& clips = controller_->clips();
    weights.clear();
    if (state.isBlend) {
        const BlendTree& tree = state.blend;
        weights.resize(tree.motions.size());
        const float x = floats_[static_cast<size_t>(tree.parameterX)];
        const float y =
            tree.twoDimensional() ? floats_[static_cast<size_t>(tree.parameterY)] : 0.0f;
        tree.Weights(x, y, weights.data());
        for (size_t i = 0; i < tree.motions.size(); ++i) {
            const float w = weights[i] * weight;
            if (w <= 0.0f) continue;
            const int clip = tree.motions[i].clip;
            instances_.push_back(
                {clip, clips[static_cast<size_t>(clip)].TimeAt(playback.normalizedTime), w});
        }
    } else if (state.clip >= 0 && weight > 0.0f) {
        instances_.push_back(
            {state.clip, clips[static_cast<size_t>(state.clip)].TimeAt(playback.normalizedTime),
             weight});
    }
}

void Animator::ApplyPose() {
    instances_.clear();
    float blend = 0.0f;
    if (inTransition_) {
        const AnimatorTransition& t = controller_->transitions()[static_cast<size_t>(transition_)];
        // Share of the target state: 0.1 seconds into a transition of 0.4 gives 0.25, leaving 0.75
        // for the state being left.
        blend = std::clamp(transitionElapsed_ / t.duration, 0.0f, 1.0f);
    }
    GatherInstances(current_, 1.0f - blend, blendWeights_);
    if (inTransition_) GatherInstances(next_, blend, nextWeights_);

    for (Slot& s : slots_) {
        s.sum = glm::vec4(0.0f);
        s.weight = glm::vec4(0.0f);
    }
    const auto& clips = controller_->clips();
    for (const ClipInstance& inst : instances_) {
        const AnimationClip& clip = clips[static_cast<size_t>(inst.clip)];
        for (size_t k = 0; k < clip.tracks.size(); ++k) {
            const int index = trackSlots_[static_cast<size_t>(clip.trackBase) + k];
            // Rebind found nothing to drive for this track.
            if (index < 0) continue;
            const AnimationTrack& track = clip.tracks[k];
            Slot& s = slots_[static_cast<size_t>(index)];
            const glm::vec4 v = track.Sample(inst.time);
            // Weight is summed per component, since tracks may cover only part of a property:
            // "localScale.y" has firstComponent 1 and one component, so its v[0] goes into sum[1].
            for (int c = 0; c < track.componentCount; ++c) {
                s.sum[track.firstComponent + c] += inst.weight * v[c];
                s.weight[track.firstComponent + c] += inst.weight;
            }
        }
    }

    for (Slot& s : slots_) {
        // No playing clip drives this slot, so the property is left as it is and other code may
        // set it.
        if (s.weight == glm::vec4(0.0f)) continue;
        Transform* target = s.target.Get();
        if (!target) continue;
        // Used for components without weight. Position and scale take their present values, so a
        // track for y alone does not undo what other code did to x and z; the other properties
        // fall back to the rest value.
        glm::vec4 base = s.rest;
        if (s.property == AnimatedProperty::LocalPosition)
            base = glm::vec4(target->localPosition(), 0.0f);
        else if (s.property == AnimatedProperty::LocalScale)
            base = glm::vec4(target->localScale(), 0.0f);
        glm::vec4 v;
        for (int c = 0; c < 4; ++c) {
            const float w = s.weight[c];
            // A weight below full arises when only one of two blending states drives the property,
            // and the rest value fills the gap: value 3 at weight 0.25 over rest 1 gives 0.75 +
            // 0.75 = 1.5. At full weight the division removes rounding error.
            v[c] = w <= 0.0f          ? base[c]
                   : w >= kFullWeight ? s.sum[c] / w
                                      : s.sum[c] + s.rest[c] * (1.0f - w);
        }
        switch (s.property) {
            case AnimatedProperty::LocalPosition:
                target->SetLocalPosition(glm::vec3(v));
                break;
            case AnimatedProperty::LocalEulerAngles:
                target->SetLocalEulerAngles(glm::vec3(v));
                break;
            case AnimatedProperty::LocalScale:
                target->SetLocalScale(glm::vec3(v));
                break;
            case AnimatedProperty::Active:
                // On and off cannot be mixed, so while blending the object is active from a mixed
                // value of 0.5 on.
                target->gameObject()->SetActive(v.x >= 0.5f);
                break;
            case AnimatedProperty::Material:
                if (s.sinkOwner) s.sink->SetAnimatedProperty(s.propertyId, v);
                break;
        }
    }
}

// Gives tracks that drive the same property of the same object one shared slot, in whichever clip
// they are, so that their values can blend. bound_ is set even if some tracks find no target;
// those are skipped, not searched for again each frame.
void Animator::Rebind() {
    bound_ = true;
    slots_.clear();
    if (!controller_) return;
    // Starts every track at -1, so each continue below leaves its track unbound.
    trackSlots_.assign(static_cast<size_t>(controller_->trackCount()), -1);
    std::unordered_map<std::string, int> byKey;
    for (const AnimationClip& clip : controller_->clips()) {
        for (size_t k = 0; k < clip.tracks.size(); ++k) {
            const AnimationTrack& track = clip.tracks[k];
            const std::string where =
                "clip \"" + clip.name + "\" track " + std::to_string(k) + ": ";
            Transform* target = track.path.empty() || track.path == "."
                                    ? transform()
                                    : transform()->Find(track.path);
            if (!target) {
                Warn(where + "no object at \"" + track.path + "\"");
                continue;
            }
            // The components a track covers are not part of the key: "localScale.x" and
            // "localScale.y" tracks of one object share a slot and fill different parts of it.
            const std::string key = std::to_string(target->InstanceSlot()) + "/" +
                                    std::to_string(static_cast<int>(track.property)) + "/" +
                                    track.componentType + "/" + track.materialProperty;
            if (auto it = byKey.find(key); it != byKey.end()) {
                trackSlots_[static_cast<size_t>(clip.trackBase) + k] = it->second;
                continue;
            }
            Slot slot;
            slot.property = track.property;
            slot.target = target;
            switch (track.property) {
                case AnimatedProperty::LocalPosition:
                    slot.rest = glm::vec4(target->localPosition(), 0.0f);
                    break;
                case AnimatedProperty::LocalEulerAngles: {
                    const glm::vec3 e = target->localEulerAngles();
                    // Wrapped so that mixing takes the short way: a rest angle of 350 is kept as
                    // -10, and half way to a key of 10 the result is 0 instead of 180.
                    slot.rest = glm::vec4(WrapDegrees(e.x), WrapDegrees(e.y), WrapDegrees(e.z), 0);
                    break;
                }
                case AnimatedProperty::LocalScale:
                    slot.rest = glm::vec4(target->localScale(), 0.0f);
                    break;
                case AnimatedProperty::Active:
                    slot.rest = glm::vec4(target->gameObject()->activeSelf() ? 1.0f : 0.0f);
                    break;
                case AnimatedProperty::Material: {
                    // Takes the first component that accepts animated properties, limited to the
                    // track's component type when one is given.
                    for (const auto& c : target->gameObject()->components()) {
                        if (!track.componentType.empty() && track.componentType != c->TypeName())
                            continue;
                        if (auto* sink = dynamic_cast<IAnimatedPropertySink*>(c.get())) {
                            slot.sink = sink;
                            slot.sinkOwner = c.get();
                            break;
                        }
                    }
                    if (!slot.sink) {
                        Warn(where + "no " +
                             (track.componentType.empty() ? std::string("animatable component")
                                                          : track.componentType) +
                             " at \"" + track.path + "\"");
                        continue;
                    }
                    slot.propertyId = slot.sink->ResolveAnimatedProperty(track.materialProperty);
                    if (slot.propertyId < 0) {
                        Warn(where + "no property \"" + track.materialProperty + "\" at \"" +
                             track.path + "\"");
                        continue;
                    }
                    // Read at binding, before this slot is first written, so it is the value the
                    // component had without this track.
                    slot.rest = slot.sink->AnimatedPropertyValue(slot.propertyId);
                    break;
                }
            }
            // Slots are addressed by index because growing the vector may move them.
            const int index = static_cast<int>(slots_.size());
            slots_.push_back(slot);
            byKey.emplace(key, index);
            trackSlots_[static_cast<size_t>(clip.trackBase) + k] = index;
        }
    }
}

}  // namespace sw
