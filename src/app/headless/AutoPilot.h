#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace sw {
class Collider;
class Transform;
}  // namespace sw
class Food;
class Player;
class SinMove;
class StageData;

// Steers the runner as a player would: one finger dragged sideways through the runner's own
// touch input. Each frame it reads the course ahead along the waypoint path (food, hazards,
// the path's edges), picks the sideways offset that collects good food and misses bad food,
// walls and blades, and drags towards it.
class AutoPilot {
public:
    // How far ahead along the path the course is read, world units.
    static constexpr float kLookAhead = 14.0f;
    // Offsets the runner keeps to: the edge lines are at +-5.
    static constexpr float kMaxOffset = 3.75f;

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
    };

    void PlaceHazard(const Hazard& hazard, float distanceNow, float speed);
    PathPoint Project(const glm::vec3& world, float distanceNow) const;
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
    bool m_collected = false;
    // The runner's trigger radius, world units.
    float m_reach = 1.0f;

    bool m_touching = false;
    glm::vec2 m_finger{0.0f};
    float m_target = 0.0f;
};
