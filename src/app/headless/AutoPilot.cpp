#include "app/headless/AutoPilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "data/Data.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/input/TouchPhase.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/runner/Food.h"
#include "game/runner/Player.h"
#include "game/stage/Rotator.h"
#include "game/stage/SinMove.h"
#include "game/stage/StageData.h"
#include "game/stage/TriggerObject.h"
#include "game/stage/WayPointMove.h"

namespace {

// The edge lines of the path are at offset +-5 (the runner's m_OfsX scale).
constexpr float kEdgeOffset = 5.0f;
// Food counts as reached within this share of the touching distance (the trigger spheres
// sit at different heights); hazards are given this much room beyond it, world units.
constexpr float kFoodShare = 0.5f;
constexpr float kHazardMargin = 0.4f;
// Lane scan step and the largest offset change asked for in one frame.
constexpr float kLaneStep = 0.25f;
constexpr float kMaxStepPerFrame = 0.2f;
// Samples either side of a bad item's place along the way to a lane; the runner is taken to
// slide at its fastest there, which brings it soonest into the item's reach.
constexpr int kWaySamples = 8;
// Below this the finger lifts (a resting finger would keep the last drag step going).
constexpr float kDeadBand = 0.02f;
// Weights of what lies in a lane.
constexpr float kGoodFood = 1.0f;
constexpr float kHotFood = 0.3f;
constexpr float kBadFood = -8.0f;
constexpr float kHazard = -12.0f;
constexpr float kGoodGate = 2.0f;
constexpr float kBadGate = -4.0f;
constexpr float kCentrePull = 0.03f;
constexpr float kInertia = 0.06f;
// Projections farther off the path than this many half-widths are scenery, not course.
constexpr float kOffPath = 2.0f;
// A swing is read over this many seconds either side of the runner's arrival, in this many
// steps: the arrival estimate is rough and the runner needs time to pass the blade; the
// window is as long as the swings of the course's blades take from side to side, so the
// runner keeps to the half of the course a swing never reaches.
constexpr float kSwingWindow = 1.2f;
constexpr int kSwingSamples = 13;
constexpr int kFinger = 0;
// Food and blades stand about this high off the ground: past a crest they show a little
// longer than the ground they stand on.
constexpr float kObjectHeight = 0.5f;
// The course this close ahead is under the runner's nose whatever the path does; farther on
// the path is looked along in steps of kSightStep, world units.
constexpr float kUnderfoot = 1.0f;
constexpr float kSightStep = 1.0f;

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

// FNV-1a, to fold the seed, the course and the attempt into one generator state.
uint64_t Fold(uint64_t hash, std::string_view text) {
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// splitmix64: the same numbers on every platform the game builds for.
uint64_t NextRandom(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

void AutoPilot::Begin(const std::string& course, bool comesBack) {
    Reset();
    if (course != m_course && !m_comesBack) m_memory.erase(m_course);
    m_comesBack = comesBack;
    const AutoPilotSkill& skill = m_skillRead;
    m_skill = skill;
    m_course = course;
    const auto learnt = m_memory.find(course);
    const Memory memory = learnt != m_memory.end() ? learnt->second : Memory{};
    m_known = memory.knownUpTo;
    // Each failure at this course leaves a share of the first-time limits.
    const float left = std::pow(std::clamp(skill.Familiarity.Value, 0.0f, 1.0f),
                                static_cast<float>(memory.failures));
    m_skill.ReactionTime.Value *= left;
    m_skill.AimError.Value *= left;
    m_skill.TimingError.Value *= left;
    m_skill.ViewDistance.Value =
        kLookAhead - (kLookAhead - std::min(skill.ViewDistance.Value, kLookAhead)) * left;
    m_random = Fold(Fold(Fold(14695981039346656037ull, Data::Seed()), "/" + course),
                    "/" + std::to_string(memory.failures));
}

void AutoPilot::Failed() {
    Memory& memory = m_memory[m_course];
    memory.knownUpTo = std::max({memory.knownUpTo, m_farthestSeen, m_metUpTo});
    ++memory.failures;
}

float AutoPilot::Draw(float spread) {
    // Box-Muller from two uniform draws in (0, 1].
    const auto uniform = [&] {
        return (static_cast<double>(NextRandom(m_random) >> 11) + 1.0) * 0x1.0p-53;
    };
    const double u = uniform();
    const double v = uniform();
    return spread *
           static_cast<float>(std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v));
}

void AutoPilot::Reset() {
    m_collected = false;
    m_clock = 0.0f;
    m_horizon = 0.0f;
    m_farthestSeen = 0.0f;
    m_metUpTo = 0.0f;
    m_seenAt.clear();
    m_timing.clear();
    m_aim = 0.0f;
    m_aimUntil = 0.0f;
    m_food.clear();
    m_hazards.clear();
    m_items.clear();
    m_centre.clear();
    m_left.clear();
    m_right.clear();
    m_cumulative.clear();
    m_window.clear();
    m_target = 0.0f;
}

void AutoPilot::Collect(Player& player, StageData& stage) {
    m_collected = true;
    if (WayPointMove* way = player.WayPointMove.Get()) {
        m_centre = way->GetWayPointList();
        m_left = way->GetWayPointListL();
        m_right = way->GetWayPointListR();
    }
    m_reach = 0.0f;
    const glm::vec3 scale = player.transform()->lossyScale();
    for (const sw::SphereCollider* c :
         player.gameObject()->GetComponentsInChildren<sw::SphereCollider>(false))
        if (c->gameObject() == player.gameObject() && c->isTrigger())
            m_reach = std::max(m_reach, c->radius() * std::max({scale.x, scale.y, scale.z}));
    m_window.reserve(m_centre.size());
    m_cumulative.assign(m_centre.size(), 0.0f);
    for (size_t i = 1; i < m_centre.size(); ++i)
        m_cumulative[i] = m_cumulative[i - 1] + glm::length(m_centre[i] - m_centre[i - 1]);

    if (const sw::Transform* food = stage.FoodRoot.Get())
        for (Food* item : food->gameObject()->GetComponentsInChildren<Food>(true))
            m_food.emplace_back(item);
    for (const sw::Ref<sw::Transform>& root : {stage.TrapRoot, stage.GridRoot}) {
        const sw::Transform* t = root.Get();
        if (!t) continue;
        for (sw::Collider* c : t->gameObject()->GetComponentsInChildren<sw::Collider>(true)) {
            const sw::GameObject* go = c->gameObject();
            if (!go->CompareTag("Trap") && !go->CompareTag("Wall") &&
                !go->GetComponent<TriggerObject>())
                continue;
            Hazard hazard;
            hazard.collider = sw::Ref<sw::Collider>(c);
            hazard.trigger = sw::Ref<TriggerObject>(go->GetComponent<TriggerObject>());
            for (sw::Transform* up = c->transform(); up; up = up->parent()) {
                if (auto* swing = up->gameObject()->GetComponent<SinMove>();
                    swing && !hazard.swing.Get() && swing->Contents.Get() &&
                    c->transform()->IsChildOf(swing->Contents.Get()))
                    hazard.swing = sw::Ref<SinMove>(swing);
                if (!hazard.rotor.Get() && up->gameObject()->GetComponent<Rotator>())
                    hazard.rotor = sw::Ref<sw::Transform>(up);
            }
            m_hazards.push_back(hazard);
        }
    }
    m_seenAt.assign(m_food.size() + m_hazards.size(), -1.0f);
    m_timing.resize(m_hazards.size());
    for (float& timing : m_timing) timing = Draw(m_skill.TimingError.Value);
}

float AutoPilot::Horizon(size_t index, float distanceNow) const {
    const float limit = distanceNow + m_skill.ViewDistance.Value;
    const sw::Camera* camera = sw::Camera::main();
    if (!camera) return limit;
    // Along the path as the camera shows it: the course ends where the path leaves the screen
    // (round a turn) or where an object on it would sit below ground nearer by (past a crest).
    float groundTop = std::numeric_limits<float>::lowest();
    for (size_t i = index; i + 1 < m_centre.size() && m_cumulative[i] < limit; ++i) {
        const float length = m_cumulative[i + 1] - m_cumulative[i];
        for (float along = 0.0f; along < length; along += kSightStep) {
            const float at = m_cumulative[i] + along;
            if (at >= limit) return limit;
            if (at - distanceNow < kUnderfoot) continue;
            const glm::vec3 ground =
                m_centre[i] + (m_centre[i + 1] - m_centre[i]) * (along / length);
            const glm::vec3 object =
                camera->WorldToViewportPoint(ground + glm::vec3(0.0f, kObjectHeight, 0.0f));
            if (object.z <= 0.0f || object.x < 0.0f || object.x > 1.0f || object.y < 0.0f ||
                object.y > 1.0f || object.y < groundTop)
                return at;
            groundTop = std::max(groundTop, camera->WorldToViewportPoint(ground).y);
        }
    }
    return limit;
}

bool AutoPilot::Perceived(size_t slot, float distance) {
    if (Knows(distance)) return true;
    if (slot >= m_seenAt.size()) return false;
    if (m_seenAt[slot] < 0.0f) {
        if (distance > m_horizon) return false;
        m_seenAt[slot] = m_clock;
    }
    return m_clock - m_seenAt[slot] >= m_skill.ReactionTime.Value;
}

void AutoPilot::BuildWindow(float distanceNow) {
    m_window.clear();
    const size_t n = m_centre.size();
    if (n < 2 || m_left.size() != n || m_right.size() != n) return;
    // Distances only grow along the path: the segments behind the window are a prefix.
    const auto behind =
        std::lower_bound(m_cumulative.begin() + 1, m_cumulative.end(), distanceNow - kLookAhead);
    for (size_t i = static_cast<size_t>(behind - m_cumulative.begin()) - 1; i + 1 < n; ++i) {
        if (m_cumulative[i] > distanceNow + 2.0f * kLookAhead) break;
        WindowSegment w;
        w.start = m_centre[i];
        w.delta = m_centre[i + 1] - m_centre[i];
        w.flatDelta = Flat(w.delta);
        w.len2 = glm::dot(w.flatDelta, w.flatDelta);
        w.length = std::sqrt(w.len2);
        w.flatCentre = Flat(w.start + 0.5f * w.delta);
        w.halfLength = 0.5f * w.length;
        w.index = i;
        m_window.push_back(w);
    }
}

AutoPilot::PathPoint AutoPilot::Project(const glm::vec3& world) const {
    // A segment is skipped unprojected only when it is surely farther than the best so far,
    // by more than any rounding of the projection: the result is the full search's.
    constexpr float kSkipSlack = 1e-4f;
    constexpr float kSkipMargin = 1e-3f;
    PathPoint best;
    float bestDist = std::numeric_limits<float>::max();
    float skipBeyond = std::numeric_limits<float>::infinity();
    const glm::vec3 flatWorld = Flat(world);
    for (const WindowSegment& w : m_window) {
        const glm::vec3 toCentre = flatWorld - w.flatCentre;
        const float reach = w.halfLength + skipBeyond;
        if (glm::dot(toCentre, toCentre) > reach * reach) continue;
        const size_t i = w.index;
        const glm::vec3& seg = w.flatDelta;
        const float len2 = w.len2;
        const float t = len2 > 0.0f
                            ? std::clamp(glm::dot(Flat(world - w.start), seg) / len2, 0.0f, 1.0f)
                            : 0.0f;
        const glm::vec3 c = w.start + w.delta * t;
        const float d2 = glm::dot(Flat(world - c), Flat(world - c));
        if (d2 >= bestDist) continue;
        const glm::vec3 l = Flat(m_left[i] + (m_left[i + 1] - m_left[i]) * t - c);
        const glm::vec3 r = Flat(m_right[i] + (m_right[i + 1] - m_right[i]) * t - c);
        const float l2 = glm::dot(l, l);
        const float r2 = glm::dot(r, r);
        if (l2 <= 0.0f || r2 <= 0.0f) continue;
        const glm::vec3 v = Flat(world - c);
        const float towardsRight = glm::dot(v, r);
        const float offset = towardsRight >= 0.0f ? kEdgeOffset * towardsRight / r2
                                                  : -kEdgeOffset * glm::dot(v, l) / l2;
        if (std::fabs(offset) > kOffPath * kEdgeOffset) continue;
        bestDist = d2;
        skipBeyond = std::sqrt(d2) * (1.0f + kSkipSlack) + kSkipMargin;
        best.distance = m_cumulative[i] + w.length * t;
        best.offset = offset;
        best.scale = kEdgeOffset / (0.5f * (std::sqrt(l2) + std::sqrt(r2)));
        best.valid = true;
    }
    return best;
}

void AutoPilot::PlaceHazard(size_t slot, const Hazard& hazard, float distanceNow, float speed) {
    const sw::Collider* collider = hazard.collider.Get();
    if (!collider) return;
    const sw::GameObject* go = collider->gameObject();
    if (!collider->enabled() || !go->activeInHierarchy()) return;
    float weight = kHazard;
    if (const TriggerObject* trigger = hazard.trigger.Get()) {
        if (trigger->Message == "CreateFoodGood")
            weight = kGoodGate;
        else if (trigger->Message == "CreateFoodBad")
            weight = kBadGate;
        else if (!go->CompareTag("Trap") && !go->CompareTag("Wall"))
            return;
    }
    const sw::Transform* t = go->transform();
    // The collider as points with a radius each: box corners, or a sphere's centre.
    std::array<glm::vec3, 8> points{};
    size_t count = 0;
    float radius = 0.0f;
    // The shape's own tag, not a cast: this runs for every hazard every frame.
    const sw::ColliderShape shape = collider->shapeType();
    if (shape == sw::ColliderShape::Box) {
        const auto* box = static_cast<const sw::BoxCollider*>(collider);
        const glm::vec3 h = box->size() * 0.5f;
        for (int k = 0; k < 8; ++k) {
            const glm::vec3 corner{(k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y,
                                   (k & 4) ? h.z : -h.z};
            points[count++] = t->TransformPoint(box->center() + corner);
        }
    } else if (shape == sw::ColliderShape::Sphere) {
        const auto* sphere = static_cast<const sw::SphereCollider*>(collider);
        const glm::vec3 s = t->lossyScale();
        points[count++] = t->TransformPoint(sphere->center());
        radius = sphere->radius() * std::max({s.x, s.y, s.z});
    } else {
        points[count++] = t->TransformPoint(collider->center());
        radius = 1.0f;
    }

    Item item;
    item.weight = weight;
    item.distance = std::numeric_limits<float>::max();
    float dMax = std::numeric_limits<float>::lowest();
    item.ofsMin = std::numeric_limits<float>::max();
    item.ofsMax = std::numeric_limits<float>::lowest();
    bool any = false;
    const auto add = [&](const glm::vec3& p, float r) {
        const PathPoint at = Project(p);
        if (!at.valid) return;
        any = true;
        const float pad = (r + m_reach + kHazardMargin) * at.scale;
        item.distance = std::min(item.distance, at.distance - r);
        dMax = std::max(dMax, at.distance + r);
        item.ofsMin = std::min(item.ofsMin, at.offset - pad);
        item.ofsMax = std::max(item.ofsMax, at.offset + pad);
    };
    if (const sw::Transform* rotor = hazard.rotor.Get()) {
        const glm::vec3 hub = rotor->position();
        float reach = radius;
        for (size_t k = 0; k < count; ++k)
            reach = std::max(reach, glm::length(Flat(points[k] - hub)) + radius);
        add(hub, reach);
    } else if (const SinMove* swing = hazard.swing.Get(); swing && swing->Contents.Get()) {
        const PathPoint now = Project(t->position());
        // A swing not known yet is timed by eye: a little early or late.
        const float misjudged = now.valid && Knows(now.distance) ? 0.0f : m_timing[slot];
        const float arrival =
            (now.valid && speed > 0.0f ? std::max(now.distance - distanceNow, 0.0f) / speed
                                       : 0.0f) +
            misjudged;
        const glm::vec3 here = swing->Contents->position();
        for (int s = 0; s < kSwingSamples; ++s) {
            const float when = arrival - kSwingWindow +
                               2.0f * kSwingWindow * static_cast<float>(s) / (kSwingSamples - 1);
            const glm::vec3 shift = swing->PositionAt(swing->m_Count + std::max(when, 0.0f)) - here;
            for (size_t k = 0; k < count; ++k) add(points[k] + shift, radius);
        }
    } else {
        for (size_t k = 0; k < count; ++k) add(points[k], radius);
    }
    if (!any || dMax < distanceNow - 1.0f) return;
    // A hazard the runner is passing is met, seen or not: a failure there is remembered to
    // its far end.
    if (item.distance - m_reach - kHazardMargin <= distanceNow && distanceNow <= dMax)
        m_metUpTo = std::max(m_metUpTo, dMax);
    if (!Perceived(m_food.size() + slot, item.distance)) return;
    m_items.push_back(item);
}

void AutoPilot::PlaceItems(float distanceNow, float speed) {
    m_items.clear();
    BuildWindow(distanceNow);
    for (size_t slot = 0; slot < m_food.size(); ++slot) {
        const Food* food = m_food[slot].Get();
        if (!food || !food->gameObject()->activeInHierarchy() || food->Parent()) continue;
        const PathPoint at = Project(food->transform()->position());
        // Good food is aimed at; bad food is given the whole touching distance and more, and
        // is kept in view until the runner is out of its reach again.
        const float touch = food->IdleColliderRadius + m_reach;
        const float behind = food->IsBad() ? touch + kHazardMargin : 0.5f;
        if (!at.valid || at.distance < distanceNow - behind ||
            at.distance > distanceNow + kLookAhead || !Perceived(slot, at.distance))
            continue;
        Item item;
        item.distance = at.distance;
        const float pad = touch * kFoodShare * at.scale;
        item.ofsMin = at.offset - pad;
        item.ofsMax = at.offset + pad;
        item.weight = food->IsBad() ? kBadFood : (Food::IsHot(food->Type) ? kHotFood : kGoodFood);
        if (food->IsBad()) {
            item.onTheWay = true;
            item.centre = at.offset;
            item.radius = (touch + kHazardMargin) * at.scale;
            item.ofsMin = at.offset - (touch + kHazardMargin) * at.scale;
            item.ofsMax = at.offset + (touch + kHazardMargin) * at.scale;
        }
        m_items.push_back(item);
    }
    for (size_t slot = 0; slot < m_hazards.size(); ++slot)
        PlaceHazard(slot, m_hazards[slot], distanceNow, speed);
}

float AutoPilot::ChooseTarget(float ofsNow, float distanceNow, float rate) const {
    float best = ofsNow;
    float bestScore = std::numeric_limits<float>::lowest();
    for (float lane = -kMaxOffset; lane <= kMaxOffset + 1e-4f; lane += kLaneStep) {
        float score = -kCentrePull * std::fabs(lane) - kInertia * std::fabs(lane - ofsNow);
        // Where the runner will be on its way to the lane, sliding at `rate`: bad food between
        // here and the lane is met on the way.
        const float change = lane - ofsNow;
        const auto offsetAt = [&](float ahead) {
            const float reach = ahead * rate;
            return std::fabs(change) <= reach ? lane : ofsNow + std::copysign(reach, change);
        };
        for (const Item& item : m_items) {
            const float ahead = item.distance - distanceNow;
            if (ahead > kLookAhead) continue;
            const float nearness = 1.0f / (1.0f + std::max(ahead, 0.0f) / 4.0f);
            bool met = lane >= item.ofsMin && lane <= item.ofsMax;
            if (item.onTheWay)
                for (int k = -kWaySamples; k <= kWaySamples && !met; ++k) {
                    const float along = item.radius * static_cast<float>(k) / kWaySamples;
                    if (ahead + along < 0.0f) continue;  // already behind the runner
                    const float across = offsetAt(ahead + along) - item.centre;
                    met = along * along + across * across < item.radius * item.radius;
                }
            if (met) score += item.weight * nearness;
        }
        if (score > bestScore) {
            bestScore = score;
            best = lane;
        }
    }
    return best;
}

void AutoPilot::Step(Player& player, StageData* stage) {
    if (!player.IsMove() || !stage) {
        Lift();
        return;
    }
    if (!m_collected) Collect(player, *stage);
    const WayPointMove* way = player.WayPointMove.Get();
    if (!way || m_cumulative.empty()) {
        Lift();
        return;
    }
    const auto& here = way->CurrentWayPoint();
    const size_t index = std::min<size_t>(static_cast<size_t>(std::max(here.WayPointIndex, 0)),
                                          m_cumulative.size() - 1);
    const float distanceNow = m_cumulative[index] + here.Offset;
    const float dt = sw::Time::deltaTime();
    m_clock += dt;

    // Perception: how far the course shows from here; what lies beyond is not seen yet.
    m_horizon = Horizon(index, distanceNow);
    m_farthestSeen = std::max(m_farthestSeen, m_horizon);
    PlaceItems(distanceNow, way->MoveSpeed);

    // Decision: the best lane for what is perceived, aimed a little off on unknown ground.
    const bool known = Knows(distanceNow);
    if (m_clock >= m_aimUntil) {
        m_aim = Draw(m_skill.AimError.Value);
        m_aimUntil = m_clock + m_skill.AimHold.Value;
    }
    // Finger: a thumb's speed on unknown ground, as fast as the drag allows on known ground.
    // The offset grows by the dragged share of the screen x SpeedX x 60 a frame.
    const float speedX = player.SpeedX != 0.0f ? std::fabs(player.SpeedX) : 1.0f;
    const float maxStep =
        known ? kMaxStepPerFrame
              : std::min(kMaxStepPerFrame, m_skill.FingerSpeed.Value * dt * speedX * 60.0f * dt);
    const float perFrame = way->MoveSpeed * dt;
    const float rate = perFrame > 0.0f ? maxStep / perFrame : kEdgeOffset;
    m_target = ChooseTarget(player.OfsX(), distanceNow, rate);
    if (!known) m_target = std::clamp(m_target + m_aim, -kMaxOffset, kMaxOffset);
    const float error = m_target - player.OfsX();
    // Half the error per frame: settles without overshooting although the drag lands a frame late.
    Drag(player, std::clamp(0.5f * error, -maxStep, maxStep));
}

void AutoPilot::Drag(Player& player, float delta) {
    sw::InputState& input = sw::Engine::Current().Service<sw::InputState>();
    if (std::fabs(delta) < kDeadBand) {
        Lift();
        return;
    }
    const sw::Camera* camera = sw::Camera::main();
    const float width = static_cast<float>(camera ? camera->pixelWidth : 540);
    const float height = static_cast<float>(camera ? camera->pixelHeight : 960);
    // m_OfsX grows by the viewport step x SpeedX x 60 x dt; the clock steps by 1/60 s.
    const float speedX = player.SpeedX != 0.0f ? player.SpeedX : 1.0f;
    const float frames = std::max(sw::Time::deltaTime() * 60.0f, 1e-3f);
    const float step = delta / (speedX * frames) * width;
    if (!m_touching) {
        m_finger = {width * 0.5f, height * 0.3f};
        input.InjectTouch(kFinger, sw::TouchPhase::Began, m_finger);
        m_touching = true;
        return;
    }
    const float next = m_finger.x + step;
    if (next < width * 0.05f || next > width * 0.95f) {
        // Out of room: lift and put the finger down again in the middle.
        Lift();
        return;
    }
    m_finger.x = next;
    input.InjectTouch(kFinger, sw::TouchPhase::Moved, m_finger);
}

void AutoPilot::Lift() {
    if (!m_touching) return;
    sw::Engine::Current().Service<sw::InputState>().InjectTouch(kFinger, sw::TouchPhase::Ended,
                                                                m_finger);
    m_touching = false;
}
