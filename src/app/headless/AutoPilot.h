#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/headless/AutoPilotSkill.h"
#include "engine/core/Object.h"

namespace sw {
class Collider;
class Transform;
}  // namespace sw
class Food;
class Player;
class SinMove;
class StageData;
class TriggerObject;

// Steers the runner as a player would: one finger dragged sideways through the runner's own
// touch input. Each frame it perceives the course ahead along the waypoint path (food,
// hazards, the path's edges), decides on the sideways offset that collects good food and
// misses bad food, walls and blades, and drags its finger towards it.
//
// On a stretch of course it has not failed on it plays as a first-time player
// (AutoPilotSkill): it reads only so far, nothing off the screen round a turn nor past a
// crest, acts on what it has
// seen for its reaction time, misjudges swings' timing, lands a little off the lane it meant
// and drags no faster than a thumb. After a failed attempt it remembers how far it saw of
// that course and plays that stretch precisely: it knows every object there and their
// timing, and steers exactly. Its chance draws come from the player's seed, the course and
// the attempt, so a seed plays the same game every time.
class AutoPilot {
public:
    // How far ahead along the path the course is read when it is known, world units.
    static constexpr float kLookAhead = 14.0f;
    // Offsets the runner keeps to: the edge lines are at +-5.
    static constexpr float kMaxOffset = 3.75f;

    // The skill is read once, when the pilot is made.
    AutoPilot() : m_skillRead(AutoPilotSkill::Instance()) {}

    // A new attempt at a course (any name that tells courses apart): its memory of the course
    // applies, and its chance draws start over from the seed, the course and the attempt. A
    // course that never comes back once left (a random one) is forgotten when another begins.
    void Begin(const std::string& course, bool comesBack = true);
    // The attempt just begun failed: the stretch seen on it is remembered for the next.
    void Failed();
    // Forgets the course's objects; they are collected again on the next step.
    void Reset();
    // One frame: reads the course and injects this frame's touch. Lifts the finger when the
    // runner is not running.
    void Step(Player& player, StageData* stage);

    // The offset chosen last (for tests and tools).
    float TargetOffset() const { return m_target; }

private:
    struct Item {
        // Path distance from the start of the path and sideways offset range in offset units.
        float distance = 0.0f;
        float ofsMin = 0.0f;
        float ofsMax = 0.0f;
        // > 0 attracts, < 0 repels.
        float weight = 0.0f;
        // Bad food is avoided on the way to a lane as well, not only in it: the runner must
        // not come within `radius` (offset units) of its place.
        bool onTheWay = false;
        float centre = 0.0f;
        float radius = 0.0f;
    };
    // A place on the path: distance from its start and sideways offset (edge lines at +-5).
    struct PathPoint {
        float distance = 0.0f;
        float offset = 0.0f;
        // Offset units per world unit across the path there.
        float scale = 1.0f;
        bool valid = false;
    };

    void Collect(Player& player, StageData& stage);
    void PlaceItems(float distanceNow, float speed);
    // A hazard and what moves it: a swing is read where it will be when the runner gets
    // there, a rotor as the whole disc its blades sweep.
    struct Hazard {
        sw::Ref<sw::Collider> collider;
        sw::Ref<SinMove> swing;
        sw::Ref<sw::Transform> rotor;
        // The gate trigger on the collider's object, if any (found once, not every frame).
        sw::Ref<TriggerObject> trigger;
    };

    void PlaceHazard(size_t slot, const Hazard& hazard, float distanceNow, float speed);
    // The path segments within reach of this frame's projections (from kLookAhead behind the
    // runner to twice that ahead), with what every projection would work out again.
    struct WindowSegment {
        glm::vec3 start;
        glm::vec3 delta;  // to the segment's end
        glm::vec3 flatDelta;
        float len2 = 0.0f;
        float length = 0.0f;
        // Flat centre and half length: a point farther than that from the whole segment is
        // told apart without projecting onto it.
        glm::vec3 flatCentre;
        float halfLength = 0.0f;
        size_t index = 0;
    };
    void BuildWindow(float distanceNow);
    // Onto the window BuildWindow made for this frame.
    PathPoint Project(const glm::vec3& world) const;
    // Perception: the path distance up to which the course can be read on the screen (the
    // view distance, turns and crests cut it short).
    float Horizon(size_t index, float distanceNow) const;
    // Whether the object in `slot` (food first, then hazards) at `distance` is acted on: it is
    // remembered, or it has been in sight for the reaction time.
    bool Perceived(size_t slot, float distance);
    bool Knows(float distance) const { return distance <= m_known; }
    // A normally distributed draw with this spread, from the attempt's own generator.
    float Draw(float spread);
    // `rate`: how far sideways (offset units) the runner can get per unit of path.
    float ChooseTarget(float ofsNow, float distanceNow, float rate) const;
    void Drag(Player& player, float delta);
    void Lift();

    // The path (copied when collected) and the cumulative distance at each centre point.
    std::vector<glm::vec3> m_centre, m_left, m_right;
    std::vector<float> m_cumulative;
    // The course's food and hazards, found once per attempt and placed on the path every
    // frame (blades move); m_items is this frame's view, reused without reallocating.
    std::vector<sw::Ref<Food>> m_food;
    std::vector<Hazard> m_hazards;
    std::vector<Item> m_items;
    std::vector<WindowSegment> m_window;
    bool m_collected = false;
    // The runner's trigger radius, world units.
    float m_reach = 1.0f;

    bool m_touching = false;
    glm::vec2 m_finger{0.0f};
    float m_target = 0.0f;

    // The skill as read, and as it applies to this attempt (familiarity shrinks the limits).
    AutoPilotSkill m_skillRead;
    AutoPilotSkill m_skill;
    // What was learnt of each course: how far along it the course was seen on failed attempts.
    struct Memory {
        float knownUpTo = 0.0f;
        int failures = 0;
    };
    std::map<std::string, Memory> m_memory;
    std::string m_course;
    bool m_comesBack = true;
    float m_known = 0.0f;
    // This attempt: its clock, how far it has seen and met, when each object was first in sight (<
    // 0: not yet), each swing's misjudged timing, and the aim error held until m_aimUntil.
    float m_clock = 0.0f;
    float m_horizon = 0.0f;
    float m_farthestSeen = 0.0f;
    // The far end of the hazards the runner has passed through.
    float m_metUpTo = 0.0f;
    std::vector<float> m_seenAt;
    std::vector<float> m_timing;
    float m_aim = 0.0f;
    float m_aimUntil = 0.0f;
    uint64_t m_random = 0;
};
