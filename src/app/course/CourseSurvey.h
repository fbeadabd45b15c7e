#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/runner/FoodType.h"

namespace sw {
class Collider;
class Engine;
class GameObject;
class Scene;
}  // namespace sw
class StageData;
class StageSceneManager;
class TriggerObject;

// Every course of the catalogue, shown one at a time in the loaded game and read back from
// the world: its path, food, hazards, gates and jump pads, and whether the runner can steer
// past every hazard. The content checks and the designers' maps both stand on it.
namespace course {

constexpr float kFrame = 1.0f / 60.0f;

struct CourseName {
    enum class Kind { Scene, Block, Random };
    std::string name;
    Kind kind = Kind::Scene;
    // Random courses: the level (with the seed, what builds the course).
    int level = 0;
    std::string seed;

    std::string Label() const;
};

// The hand-made course scenes of the build list, the named block courses, and `randomCount`
// random courses from `firstLevel` on with the seed `seed`.
std::vector<CourseName> Catalogue(int randomCount, int firstLevel = 100,
                                  const std::string& seed = "7");

// The runner's trigger sphere as the player template authors it: radius and height of its
// centre above the bread's origin.
struct Reach {
    float radius = 0.0f;
    float height = 0.0f;
};
Reach RunnerReach();

// The course path as the waypoint follower joins it (a point closer than the seam distance
// to the last one of its list is dropped).
struct Path {
    std::vector<glm::vec3> centre, left, right;

    explicit Path(StageData& stage);
    float Length() const;
    // The point `distance` along the centre line (clamped to its ends), moved the fraction
    // `side` of the way to the left (< 0) or right (> 0) edge, as the runner's offset does.
    glm::vec3 At(float distance, float side = 0.0f) const;
    // Distance along the path of the point of the centre line nearest to `point`.
    float LengthTo(const glm::vec3& point) const;
};

// One collider's shape at one moment, in world space.
struct Shape {
    bool box = true;
    // Box: local (center offset applied) to world; sphere: centre and radius.
    glm::mat4 world{1.0f};
    glm::mat4 inverse{1.0f};
    glm::vec3 half{0.0f};
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    float moment = 0.0f;
    // A collider switched off (a pole a trigger disabled) touches nothing.
    bool live = true;

    static Shape Of(const sw::Collider& collider, float moment);
    bool Touches(const glm::vec3& point, float sphereRadius) const;
    // The outline seen from above: four corners or a ring of points, as (x, z).
    std::vector<glm::vec2> Footprint() const;
    // The largest distance from the shape's middle to its surface.
    float Extent() const;
};

// A collider the runner must not touch: tagged "Trap" (blades) or "Wall" (rocks, poles,
// doors).
struct Hazard {
    sw::Collider* collider = nullptr;
    // Object path below the course root.
    std::string name;
    std::string tag;
    // "rock", "moving rock", "pole", "door", "fixed blade", "swinging blade", ...
    std::string kind;
    // Distance along the path.
    float at = 0.0f;
    // Seconds of one cycle of its motion; 0 when it keeps still.
    float period = 0.0f;
    // The trigger that sets it off (a door's), or null.
    TriggerObject* trigger = nullptr;
    float triggerAt = 0.0f;
    // Where along the path the runner sets the trigger off.
    float fireAt = 0.0f;
    // One shape a frame: over its cycle from the level's start (the last is the first
    // again), or, for a triggered one, as the level left it and then from the moment its
    // trigger fires until the runner is past it.
    std::vector<Shape> samples;

    // Its shape `levelTime` seconds into the level, with the runner `distance` along the
    // path running at `speed`.
    const Shape& ShapeAt(float levelTime, float distance, float speed) const;
};

struct FoodSpot {
    FoodType type = FoodType::TOMATO;
    bool bad = false;
    glm::vec3 position{0.0f};
};

struct Gate {
    std::string name;
    glm::vec3 position{0.0f};
    std::vector<FoodSpot> good, bad;
};

struct Survey {
    std::string course;
    Path path;
    // Food standing on the course; gate food is in `gates`.
    std::vector<FoodSpot> food;
    std::vector<Hazard> hazards;
    std::vector<Gate> gates;
    std::vector<Shape> jumpPads;
    glm::vec3 goal{0.0f};
    // The runner's forward speed, units per second.
    float speed = 0.0f;

    float BadShare() const;
    // One JSON object (path, food, hazards with their sampled footprints, gates, jump pads,
    // figures).
    std::string ToJson() const;
};

// Reads the shown course from the world. Hazards are sampled over their motion's cycle by
// stepping `engine` (a triggered one from when the runner can reach it after its trigger);
// the course is put back into its start state afterwards.
Survey SurveyCourse(sw::Engine& engine, StageData& stage, const std::string& course,
                    const Reach& reach);

// One text per hazard the runner cannot steer past: for some moment of arrival, every way
// through the stretch around it (any side to start on, one lane of a twentieth of the half
// width swiped a frame, at every frame a lane that the runner's sphere passes untouched by
// every hazard there) is closed. Empty for a fair course.
std::vector<std::string> BlockedHazards(const Survey& survey, const Reach& reach);

// Shows the courses of the catalogue in a world of their own: the stage loader with the
// blank scene, course scenes loaded on demand the way the loader loads them, and a disabled
// game controller that only creates the food (its templates as the game scene lists them).
class CourseWorld {
public:
    explicit CourseWorld(sw::Engine& engine);
    ~CourseWorld();
    CourseWorld(const CourseWorld&) = delete;
    CourseWorld& operator=(const CourseWorld&) = delete;

    // False with the reason when the blank scene or the food templates could not be had.
    bool Ready(std::string& error) const;
    // Hides the course shown before and shows this one (built afresh when block-built); null
    // with the reason when it cannot be shown.
    StageData* Show(const CourseName& course, std::string& error);
    // Loads a scene as the stage loader does (a record, then the scene additively).
    StageData* LoadStageScene(const std::string& name, std::string& error);

private:
    sw::Engine& engine_;
    StageSceneManager* manager_ = nullptr;
    StageData* blank_ = nullptr;
    StageData* shown_ = nullptr;
    std::string error_;
};

}  // namespace course
