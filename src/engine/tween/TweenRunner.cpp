/*
 * Runs tweens from a pool of reusable records, advancing them once per frame from an engine hook.
 * Create fills a slot; Update then counts down the delay, captures the start value, adds the
 * frame's time and writes the eased value to the target. When the last loop ends, the exact end
 * value is written, the slot is released and the completion callback runs. Callers hold an index
 * and a generation, and a slot's generation rises on release, so old handles stop matching.
 * Callbacks may start or kill tweens, which is why records are looked up again after them and
 * serial numbers bound each pass.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/IAlphaTarget.h"

namespace sw {

namespace {

// Float deltas of a whole number of fixed steps sum to a hair under the duration.
constexpr double kTimeEpsilon = 1e-6;

// Starts at 1, so the runner id 0 of a default-made Tween does not name the first runner.
uint32_t g_nextRunnerId = 1;

// Scrambles the bits so that neighbouring inputs give unrelated outputs. Zero maps to zero, which
// is why Noise adds a constant before hashing.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// A deterministic value in [0, 1) for (seed, index, channel): shakes need no stored state and
// look the same on every run.
float Noise(uint32_t seed, uint32_t index, uint32_t channel) {
    // Eight channels per index keep the inputs of neighbouring indices apart, as long as channel
    // stays under 8. The shift leaves 24 bits, which a float holds exactly, so the largest result
    // is 16777215/16777216 and never rounds up to 1.
    return static_cast<float>(Mix(seed ^ Mix(index * 8u + channel + 0x9e3779b9u)) >> 8) *
           (1.0f / 16777216.0f);
}

// Even height and even angle spread the directions evenly over the sphere. Uses up two channels:
// `channel` and the one after it.
glm::vec3 UnitVector(uint32_t seed, uint32_t index, uint32_t channel) {
    const float z = Noise(seed, index, channel) * 2.0f - 1.0f;
    const float phi = Noise(seed, index, channel + 1) * glm::two_pi<float>();
    // Rounding could push the difference below zero, and the root would then be NaN.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

float OutQuad(float t) {
    return t * (2.0f - t);
}

// Does not clamp t: the overshoot of Back curves passes through to the result.
glm::vec3 Lerp3(const glm::vec4& a, const glm::vec4& b, float t) {
    return glm::vec3(a) + (glm::vec3(b) - glm::vec3(a)) * t;
}

// Offset of shake waypoint k of n: the path starts and ends at the origin and swings to
// alternate sides, each swing turned up to `randomness` degrees off the first axis.
glm::vec3 ShakeWaypoint(const TweenRecord& r, int k) {
    // With n = 4 and fading on, waypoints 1, 2 and 3 reach 0.75, 0.5 and 0.25 of the strength,
    // with 2 on the opposite side.
    const int n = r.shakeSegments;
    if (k <= 0 || k >= n) return glm::vec3(0.0f);
    const uint32_t index = static_cast<uint32_t>(k);
    // Index 0 whatever k is, so all swings of one shake share a first axis.
    glm::vec3 dir = UnitVector(r.seed, 0, 0);
    if (k % 2 == 0) dir = -dir;
    // The cross product with a random vector gives a random axis at right angles to dir, so
    // turning about it tilts dir by the whole angle.
    glm::vec3 axis = glm::cross(dir, UnitVector(r.seed, index, 2));
    const float axisLength = glm::length(axis);
    // Nearly parallel vectors give no usable axis; the swing then stays untilted rather than
    // dividing by almost zero.
    if (axisLength > 1e-4f) {
        const float angle =
            glm::radians(r.shakeRandomness * (Noise(r.seed, index, 4) * 2.0f - 1.0f));
        dir = glm::angleAxis(angle, axis / axisLength) * dir;
    }
    const float fade = r.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(n) : 1.0f;
    return dir * r.shakeStrength * fade;
}

// Walks the waypoints in straight lines. With 4 segments and eased 0.3, s is 1.2: a fifth of the
// way from waypoint 1 to waypoint 2.
glm::vec3 ShakeOffset(const TweenRecord& r, float eased) {
    const float s = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(r.shakeSegments);
    // At eased 1, s equals the segment count; the cap keeps the last segment with f = 1, which
    // lands on the origin.
    const int k = std::min(static_cast<int>(s), r.shakeSegments - 1);
    const float f = s - static_cast<float>(k);
    const glm::vec3 a = ShakeWaypoint(r, k);
    const glm::vec3 b = ShakeWaypoint(r, k + 1);
    return a + (b - a) * f;
}

// Horizontal travel follows the tween's ease; each jump rises and falls in two OutQuad
// halves, and the height difference to the end is eased in with OutQuad.
glm::vec3 JumpPosition(const TweenRecord& r, float eased) {
    // Not clamped, so x and z may overshoot with a Back ease; y is replaced below using the
    // clamped fraction.
    glm::vec3 p = Lerp3(r.from, r.to, eased);
    const float clamped = std::clamp(eased, 0.0f, 1.0f);
    const int halves = r.jumps * 2;
    const float s = clamped * static_cast<float>(halves);
    const int k = static_cast<int>(s);
    float arc = 0.0f;
    // Even halves rise, odd ones fall. With 2 jumps and eased 0.375, s is 1.5: halfway down the
    // first jump, where the arc is 0.75. At the very end k equals halves and the arc stays 0.
    if (k < halves) {
        const float f = s - static_cast<float>(k);
        arc = (k % 2 == 0) ? OutQuad(f) : OutQuad(1.0f - f);
    }
    p.y = r.from.y + (r.to.y - r.from.y) * OutQuad(clamped) + r.jumpPower * arc;
    return p;
}

// Every kind but fades and value tweens drives a transform.
Transform* AsTransform(const TweenRecord& r, Object* target) {
    if (r.kind == TweenKind::Fade || r.kind == TweenKind::Value) return nullptr;
    // The cast is unchecked, so these kinds must be created with a Transform as target.
    return static_cast<Transform*>(target);
}

// The object itself, or for a GameObject any of its components.
bool Matches(const Ref<Object>& ref, const Object* wanted) {
    Object* o = ref.Get();
    if (!o) return false;
    if (o == wanted) return true;
    // Works one way only: asking for a GameObject finds tweens on its components, but asking for a
    // component does not find those on its GameObject.
    const auto* component = dynamic_cast<const Component*>(o);
    return component && component->gameObject() == wanted;
}

}  // namespace

TweenRunner::TweenRunner() : id_(g_nextRunnerId++) {
    hook_ = Engine::Current().AddHook(
        FramePhase::AfterCoroutines, [this] { Update(); }, HookOrder::Tweens);
}

TweenRunner::~TweenRunner() {
    // The hook captures this runner, so it must go first; with no current engine there is nothing
    // to remove it from.
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(hook_);
}

uint32_t TweenRunner::Create(TweenKind kind, Object* target, float duration) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
        // Gives free_ room for every slot, so the push_back in Release does not have to allocate.
        free_.reserve(records_.capacity());
    }
    TweenRecord& r = records_[index];
    // The generation outlives the reset; starting again from 0 would let handles of earlier tweens
    // match the new one.
    const uint32_t generation = r.generation;
    r = TweenRecord{};
    r.generation = generation;
    r.alive = true;
    r.kind = kind;
    r.serial = nextSerial_++;
    r.seed = Mix(static_cast<uint32_t>(r.serial));
    // Negative, infinite and NaN durations become 0, and such a tween ends on its first step after
    // any delay.
    r.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    if (target) {
        r.target.Reset(target);
        r.hasTarget = true;
    }
    ++active_;
    return index;
}

TweenRecord* TweenRunner::Find(uint32_t index, uint32_t generation) {
    if (index >= records_.size()) return nullptr;
    TweenRecord& r = records_[index];
    return r.alive && r.generation == generation ? &r : nullptr;
}

// Tells a tween that never had a target (null, alive) from one whose target was destroyed (null,
// not alive). A lost link ends the tween even if the target lives.
Object* TweenRunner::ResolveTarget(TweenRecord& r, bool& alive) const {
    alive = true;
    if (r.hasLink && !r.link) alive = false;
    if (!r.hasTarget) return nullptr;
    Object* target = r.target.Get();
    if (!target) alive = false;
    return target;
}

void TweenRunner::Kill(uint32_t index, uint32_t generation, bool complete) {
    TweenRecord* r = Find(index, generation);
    if (!r) return;
    bool alive;
    Object* target = ResolveTarget(*r, alive);
    if (!complete || !alive) {
        Release(index);
        return;
    }
    // A tween killed during its delay has no start value yet, and ApplyEnd needs one for shakes
    // and for Yoyo tweens that finish where they began.
    if (!r->started) {
        CaptureStart(*r, target);
        r->started = true;
    }
    ApplyEnd(*r, target);
    Complete(index);
}

int TweenRunner::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    // Completion callbacks may start tweens; those are left alone.
    const uint64_t before = nextSerial_;
    const size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenRecord& r = records_[i];
        // A completion callback may refill a freed slot further along, inside `count`; the serial
        // tells that new tween apart.
        if (!r.alive || r.serial >= before) continue;
        const bool match = Matches(r.target, target) || Matches(r.link, target);
        if (!match) continue;
        ++killed;
        Kill(static_cast<uint32_t>(i), r.generation, complete);
    }
    return killed;
}

// Tweens whose target is gone but which await their release in Update are counted too, though
// their callbacks stay silent.
int TweenRunner::KillAll(bool complete) {
    int killed = 0;
    const uint64_t before = nextSerial_;  // as in KillTarget
    const size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenRecord& r = records_[i];
        if (!r.alive || r.serial >= before) continue;
        ++killed;
        Kill(static_cast<uint32_t>(i), r.generation, complete);
    }
    return killed;
}

void TweenRunner::CaptureStart(TweenRecord& r, Object* target) {
    Transform* t = AsTransform(r, target);
    switch (r.kind) {
        case TweenKind::Position:
        case TweenKind::Jump:
            r.from = glm::vec4(t->position(), 0.0f);
            break;
        case TweenKind::LocalPosition:
        case TweenKind::LocalJump:
        // For a shake, this is the rest position that the offsets are added to.
        case TweenKind::Shake:
            r.from = glm::vec4(t->localPosition(), 0.0f);
            break;
        case TweenKind::PositionAxis:
            r.from.x = t->position()[r.axis];
            break;
        case TweenKind::LocalPositionAxis:
            r.from.x = t->localPosition()[r.axis];
            break;
        case TweenKind::LocalScale:
            r.from = glm::vec4(t->localScale(), 0.0f);
            break;
        case TweenKind::LocalRotation:
            r.fromRotation = t->localRotation();
            break;
        case TweenKind::LocalEuler:
            r.from = glm::vec4(t->localEulerAngles(), 0.0f);
            break;
        case TweenKind::Fade:
            r.from.x = r.alphaTarget->alpha();
            break;
        case TweenKind::Value:
            r.from = r.getter();
            break;
    }
}

void TweenRunner::Apply(TweenRecord& r, Object* target, float e) {
    Transform* t = AsTransform(r, target);
    switch (r.kind) {
        case TweenKind::Position:
            t->SetPosition(Lerp3(r.from, r.to, e));
            break;
        case TweenKind::LocalPosition:
            t->SetLocalPosition(Lerp3(r.from, r.to, e));
            break;
        case TweenKind::PositionAxis: {
            // The position is read afresh and only one component replaced, so other tweens can
            // drive the other axes at the same time.
            glm::vec3 p = t->position();
            p[r.axis] = r.from.x + (r.to.x - r.from.x) * e;
            t->SetPosition(p);
            break;
        }
        case TweenKind::LocalPositionAxis: {
            glm::vec3 p = t->localPosition();
            p[r.axis] = r.from.x + (r.to.x - r.from.x) * e;
            t->SetLocalPosition(p);
            break;
        }
        case TweenKind::LocalScale:
            t->SetLocalScale(Lerp3(r.from, r.to, e));
            break;
        case TweenKind::LocalRotation:
            t->SetLocalRotation(glm::slerp(r.fromRotation, r.toRotation, e));
            break;
        case TweenKind::LocalEuler:
            // Plain interpolation of angles: from 0 to 720, e = 0.25 gives 180, so whole turns are
            // kept.
            t->SetLocalEulerAngles(Lerp3(r.from, r.to, e));
            break;
        case TweenKind::Jump:
            t->SetPosition(JumpPosition(r, e));
            break;
        case TweenKind::LocalJump:
            t->SetLocalPosition(JumpPosition(r, e));
            break;
        case TweenKind::Shake:
            t->SetLocalPosition(glm::vec3(r.from) + ShakeOffset(r, e));
            break;
        case TweenKind::Fade:
            r.alphaTarget->SetAlpha(r.from.x + (r.to.x - r.from.x) * e);
            break;
        case TweenKind::Value:
            r.setter(r.from + (r.to - r.from) * e);
            break;
    }
}

void TweenRunner::ApplyEnd(TweenRecord& r, Object* target) {
    // The end value is written as given, not recomputed: a + (b - a) * 1 can miss b.
    const bool backAtStart = r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0;
    // A Yoyo of 2 loops ends back at from, one of 3 at to. An endless one that is killed with
    // completion ends at to.
    const glm::vec4& end = backAtStart ? r.from : r.to;
    Transform* t = AsTransform(r, target);
    switch (r.kind) {
        case TweenKind::Position:
        case TweenKind::Jump:
            t->SetPosition(glm::vec3(end));
            break;
        case TweenKind::LocalPosition:
        case TweenKind::LocalJump:
            t->SetLocalPosition(glm::vec3(end));
            break;
        case TweenKind::LocalScale:
            t->SetLocalScale(glm::vec3(end));
            break;
        case TweenKind::Shake:
            // A shake's path closes on itself, so it ends at the start whatever the loop type.
            t->SetLocalPosition(glm::vec3(r.from));
            break;
        case TweenKind::PositionAxis:
        case TweenKind::LocalPositionAxis: {
            const bool world = r.kind == TweenKind::PositionAxis;
            glm::vec3 p = world ? t->position() : t->localPosition();
            p[r.axis] = end.x;
            if (world)
                t->SetPosition(p);
            else
                t->SetLocalPosition(p);
            break;
        }
        case TweenKind::LocalRotation:
            t->SetLocalRotation(backAtStart ? r.fromRotation : r.toRotation);
            break;
        case TweenKind::LocalEuler:
            t->SetLocalEulerAngles(glm::vec3(end));
            break;
        case TweenKind::Fade:
            r.alphaTarget->SetAlpha(end.x);
            break;
        case TweenKind::Value:
            r.setter(end);
            break;
    }
}

// True when the last loop has ended; otherwise elapsed is wrapped into the current loop. With a
// duration of 0.5 and elapsed at 1.2, two loops are counted and 0.2 remains, so a long frame can
// pass several loops at once.
bool TweenRunner::AdvanceLoops(TweenRecord& r) const {
    // Ends at once whatever the loop count, endless included, which also keeps a zero duration out
    // of the divisions here and in Update.
    if (r.duration <= 0.0f) {
        r.completedLoops = r.loops;
        return true;
    }
    const double d = r.duration;
    if (r.elapsed + kTimeEpsilon < d) return false;
    const auto ended = static_cast<int64_t>(std::floor((r.elapsed + kTimeEpsilon) / d));
    if (r.loops >= 0 && ended >= r.loops - r.completedLoops) {
        r.completedLoops = r.loops;
        return true;
    }
    r.completedLoops += ended;
    // The tolerance can count a loop slightly early, leaving a tiny negative remainder that is
    // raised to 0.
    r.elapsed = std::max(0.0, r.elapsed - static_cast<double>(ended) * d);
    return false;
}

void TweenRunner::Update() {
    const Clock& clock = Engine::Current().clock();
    const uint64_t passSerial = nextSerial_;
    // Callbacks may create tweens (growing records_), so records are re-read by index.
    const size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
        const auto index = static_cast<uint32_t>(i);
        TweenRecord& r = records_[i];
        // The serial check also covers slots freed and refilled by a callback during this pass.
        if (!r.alive || r.serial >= passSerial) continue;
        bool alive;
        Object* target = ResolveTarget(r, alive);
        if (!alive) {
            Release(index);
            continue;
        }
        double dt = r.unscaled ? clock.unscaledDeltaTime : clock.deltaTime;
        if (r.delayLeft > 0.0) {
            r.delayLeft -= dt;
            if (r.delayLeft > kTimeEpsilon) continue;
            // Time left over from the delay goes to the tween: a delay of 0.1 with a step of 0.25
            // starts it 0.15 in.
            dt = std::max(0.0, -r.delayLeft);
            r.delayLeft = 0.0;
        }
        if (!r.started) {
            CaptureStart(r, target);
            r.started = true;
        }
        r.elapsed += dt;
        const uint32_t generation = r.generation;
        if (AdvanceLoops(r)) {
            ApplyEnd(r, target);
            CallOnUpdate(index);
            TweenRecord& after = records_[i];
            // The update callback may have killed this tween and its slot may hold a new one;
            // without the generation check that one would be completed instead.
            if (after.alive && after.generation == generation) Complete(index);
        } else {
            float f = static_cast<float>(r.elapsed / r.duration);
            // Flipped before easing, so the way back retraces the way out: a quarter into an odd
            // loop gives the value at 0.75.
            if (r.loopType == LoopType::Yoyo && r.completedLoops % 2 == 1) f = 1.0f - f;
            Apply(r, target, EvaluateEase(r.ease, f));
            CallOnUpdate(index);
        }
    }
}

void TweenRunner::CallOnUpdate(uint32_t index) {
    TweenRecord& r = records_[index];
    if (!r.onUpdate) return;
    const uint32_t generation = r.generation;
    // Held outside the record: the callback may kill this tween or grow the pool.
    std::function<void()> fn = std::exchange(r.onUpdate, nullptr);
    fn();
    TweenRecord& after = records_[index];
    // Put back only if the same tween still runs and the callback has not set a new one meanwhile.
    if (after.alive && after.generation == generation && !after.onUpdate)
        after.onUpdate = std::move(fn);
}

void TweenRunner::Complete(uint32_t index) {
    TweenRecord& r = records_[index];
    bool alive;
    // Checked again because writing the end value or the update callback may have destroyed the
    // target or link; the tween then ends without its callback.
    ResolveTarget(r, alive);
    std::function<void()> fn = alive ? std::exchange(r.onComplete, nullptr) : nullptr;
    // Released first, so inside the callback the handle is already inactive and the slot can serve
    // a follow-up tween.
    Release(index);
    if (fn) fn();
}

void TweenRunner::Release(uint32_t index) {
    TweenRecord& r = records_[index];
    // A second release would list the slot twice in free_ and hand it to two tweens.
    if (!r.alive) return;
    // Captured state dies last: its destructors may reach back into the runner.
    std::function<glm::vec4()> getter = std::exchange(r.getter, nullptr);
    std::function<void(const glm::vec4&)> setter = std::exchange(r.setter, nullptr);
    std::function<void()> onComplete = std::exchange(r.onComplete, nullptr);
    std::function<void()> onUpdate = std::exchange(r.onUpdate, nullptr);
    r.alive = false;
    ++r.generation;
    r.target.Reset();
    r.link.Reset();
    r.alphaTarget = nullptr;
    free_.push_back(index);
    --active_;
}

}  // namespace sw
