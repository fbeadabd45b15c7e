/*
 * Measures courses and works out whether a runner can steer past their hazards. CourseWorld loads
 * or builds a stage, SurveyCourse turns it into a Survey of path, food, gates and hazards, and
 * BlockedHazards searches that Survey without needing the engine again. Moving hazards are
 * recorded as one Shape per frame, so the search looks positions up by time or by distance run
 * instead of simulating. Surveying steps the engine and resets the course, so courses have to be
 * handled one after the other. Distances are measured along the centre line of the path, and a
 * side of -1 or 1 means its left or right edge.
 */
#include "app/course/CourseSurvey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "data/Config.h"
#include "data/Data.h"
#include "data/DefaultValueAttribute.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/flow/GameManager.h"
#include "game/flow/IBaseGameObject.h"
#include "game/runner/Food.h"
#include "game/runner/FoodCreate.h"
#include "game/runner/Player.h"
#include "game/stage/AutoRotate.h"
#include "game/stage/Door.h"
#include "game/stage/HitPole.h"
#include "game/stage/Rock.h"
#include "game/stage/Rotator.h"
#include "game/stage/SinMove.h"
#include "game/stage/StageBlockSetting.h"
#include "game/stage/StageData.h"
#include "game/stage/StageGrid.h"
#include "game/stage/StageSceneManager.h"
#include "game/stage/TriggerObject.h"

namespace course {

namespace {

// How far towards an edge line the runner's offset is tried (the bread stays on the course).
constexpr float kEdgeRun = 0.9f;
// Spacing of the lanes tried: from -0.9 to 0.9 in steps of 0.05 makes 37 lanes.
constexpr float kSideStep = 0.05f;
// Around a hazard, the stretch of path over which the runner keeps one side offset.
constexpr float kLaneMargin = 1.0f;
// Moments of the cycles at which the runner is tried arriving, and the longest cycle sampled.
constexpr int kPhases = 24;
// Limits the sampled time of both cycling and triggered hazards. A rotor at 30 degrees per second
// needs 12 s for a turn and is sampled for 8 s.
constexpr float kLongestCycle = 8.0f;

// Names an object by its ancestors, such as "A/B/C", leaving the root out. The loop climbs, so
// each name is put in front of what is there; the root itself gives an empty path.
std::string PathBelow(const sw::Transform* t, const sw::Transform* root) {
    std::string path;
    for (; t && t != root; t = t->parent())
        path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
    return path;
}

// Finds the nearest T on the object or its ancestors, with the root as the last one looked at;
// null if there is none.
template <class T>
T* Above(const sw::Transform* t, const sw::Transform* root) {
    for (; t; t = t->parent()) {
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
        if (t == root) break;
    }
    return nullptr;
}

// Drops a point that lies within about 0.03 units of the last one kept (0.001 is the squared
// distance), so a joint shared by two grids does not become a near-zero segment.
void Append(std::vector<glm::vec3>& list, const std::vector<glm::vec3>& points) {
    for (const glm::vec3& p : points)
        if (list.empty() || glm::dot(p - list.back(), p - list.back()) >= 0.001f) list.push_back(p);
}

// Puts every course object back into its start state, as the level reset does.
void ResetCourse(StageData& stage) {
    for (IBaseGameObject* object :
         stage.gameObject()->GetComponentsInChildren<IBaseGameObject>(true))
        object->Initialize();
}

// Gives the longest period, in seconds, of the movers on the object and its ancestors up to the
// root, or 0 if it stands still. A SinMove with Second 1.5 counts as 3 s and a Rotator at 90
// degrees per second as 4 s. For AutoRotate the fastest axis decides.
float CycleOf(const sw::Transform* t, const sw::Transform* root) {
    float period = 0.0f;
    for (; t; t = t->parent()) {
        const sw::GameObject* go = t->gameObject();
        if (const auto* swing = go->GetComponent<SinMove>(); swing && swing->Second != 0.0f)
            period = std::max(period, 2.0f * std::abs(swing->Second));
        if (const auto* rotor = go->GetComponent<Rotator>(); rotor && rotor->Speed != 0.0f)
            period = std::max(period, 360.0f / std::abs(rotor->Speed));
        if (const auto* spin = go->GetComponent<AutoRotate>()) {
            const float fastest =
                std::max({std::abs(spin->RotateSpeed.x), std::abs(spin->RotateSpeed.y),
                          std::abs(spin->RotateSpeed.z)});
            if (fastest > 0.0f) period = std::max(period, 360.0f / fastest);
        }
        if (t == root) break;
    }
    return std::min(period, kLongestCycle);
}

// The order of the tests decides the name. The Trap tag wins over the components, and swinging
// wins over spinning, so a Trap below both a SinMove and a Rotator is a "swinging blade".
std::string KindOf(const sw::Collider& collider, const sw::Transform* root) {
    const sw::Transform* t = collider.transform();
    const bool swings = Above<SinMove>(t, root) != nullptr;
    const bool spins = Above<Rotator>(t, root) || Above<AutoRotate>(t, root);
    if (collider.gameObject()->CompareTag("Trap"))
        return swings ? "swinging blade" : spins ? "spinning blade" : "fixed blade";
    if (Above<Door>(t, root)) return "door";
    if (Above<Rock>(t, root)) return swings ? "moving rock" : "rock";
    if (Above<HitPole>(t, root)) return swings ? "moving pole" : spins ? "spinning pole" : "pole";
    return swings ? "moving wall" : spins ? "spinning wall" : "wall";
}

std::string Fixed(float value, int decimals = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    return text;
}

std::string SignedSide(float side) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f", static_cast<double>(side));
    return text;
}

FoodSpot SpotOf(const Food& food) {
    return {food.Type, food.IsBad(), food.transform()->position()};
}

// Drops the height, since the maps show the course from above.
nlohmann::json XZ(const glm::vec3& p) {
    return nlohmann::json::array({p.x, p.z});
}

nlohmann::json Outline(const Shape& shape) {
    nlohmann::json points = nlohmann::json::array();
    for (const glm::vec2& p : shape.Footprint()) points.push_back({p.x, p.y});
    return points;
}

nlohmann::json FoodJson(const FoodSpot& spot) {
    return {{"type", sw::EnumToString(spot.type)}, {"bad", spot.bad}, {"at", XZ(spot.position)}};
}

}  // namespace

// Scene and block courses go by their name; a random one has none and reads like "random level 100
// seed 7".
std::string CourseName::Label() const {
    if (kind != Kind::Random) return name;
    return "random level " + std::to_string(level) + " seed " + seed;
}

// Lists the stage scenes, then the block courses, then the random ones. The blank scene is left
// out because it only hosts the other two kinds. An unreadable build list is logged and the rest
// is still listed. Four random courses from level 100 get levels 100 to 103 and share one seed.
std::vector<CourseName> Catalogue(int randomCount, int firstLevel, const std::string& seed) {
    std::vector<CourseName> courses;
    std::vector<std::string> scenes;
    std::string error;
    if (!sw::Content::ReadBuildList(scenes, error)) sw::Log::Error(error);
    for (const std::string& scene : scenes)
        if (StageSceneManager::IsStageSceneName(scene) &&
            scene != StageSceneManager::DEFAULT_BLANK_SCENE_NAME)
            courses.push_back({scene, CourseName::Kind::Scene, 0, {}});
    if (const StageBlockSetting* blocks = StageBlockSetting::Instance())
        for (const StageSetting& setting : blocks->SettingList)
            courses.push_back({setting.ID, CourseName::Kind::Block, 0, {}});
    for (int i = 0; i < randomCount; ++i)
        courses.push_back({{}, CourseName::Kind::Random, firstLevel + i, seed});
    return courses;
}

// Reads the size of the runner's trigger sphere from a temporary copy of the Player object. If
// that object or its trigger sphere is missing, the default Reach is returned.
Reach RunnerReach() {
    Reach reach;
    sw::GameObject* root = sw::Instantiate("Player");
    if (!root) return reach;
    for (const Player* player : root->GetComponentsInChildren<Player>(true))
        if (const auto* sphere = player->GetComponent<sw::SphereCollider>();
            sphere && sphere->isTrigger())
            reach = {sphere->radius(), sphere->center().y};
    // Destroyed at once, so the copy is not around when the courses are stepped.
    sw::DestroyImmediate(root);
    return reach;
}

// Joins the grids' way points in the order of the grid list, so distances along the path follow
// that order.
Path::Path(StageData& stage) {
    for (StageGrid* grid : stage.GetGridList()) {
        Append(centre, grid->GetWayPointList());
        Append(left, grid->GetWayPointListL());
        Append(right, grid->GetWayPointListR());
    }
}

float Path::Length() const {
    float total = 0.0f;
    for (size_t i = 1; i < centre.size(); ++i) total += glm::length(centre[i] - centre[i - 1]);
    return total;
}

// Finds the point a given distance along the path, moved towards an edge. With segments of 4 and 6
// units, distance 7 is 3 units into the second, so t is 0.5; a side of -0.9 then moves it nine
// tenths of the way to the left edge. Negative distances give the start, and distances past the
// end give the last centre point whatever the side.
glm::vec3 Path::At(float distance, float side) const {
    if (centre.empty()) return glm::vec3(0.0f);
    distance = std::max(distance, 0.0f);
    // Edge points are looked up with the centre's index, which only fits if all three lists are
    // equally long. Append can drop different points from each; the side is then ignored.
    const bool aligned = left.size() == centre.size() && right.size() == centre.size();
    for (size_t i = 0; i + 1 < centre.size(); ++i) {
        const float length = glm::length(centre[i + 1] - centre[i]);
        if (distance > length) {
            distance -= length;
            continue;
        }
        // A segment of zero length would divide by zero here.
        const float t = length > 0.0f ? distance / length : 0.0f;
        const glm::vec3 c = centre[i] + (centre[i + 1] - centre[i]) * t;
        if (!aligned || side == 0.0f) return c;
        const auto& edge = side < 0.0f ? left : right;
        const glm::vec3 e = edge[i] + (edge[i + 1] - edge[i]) * t;
        return c + (e - c) * std::abs(side);
    }
    return centre.back();
}

// The counterpart of At: the distance along the path of the point nearest to the given one. The
// nearest segment is found from above, but the result adds up full lengths with height, so it can
// be passed back to At. Halfway along a 6 unit segment that follows one of 4 gives 7. Of equally
// near places the first wins, and a path with fewer than two points gives 0.
float Path::LengthTo(const glm::vec3& point) const {
    float total = 0.0f, best = 0.0f, bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < centre.size(); ++i) {
        const glm::vec3 a = centre[i], ab = centre[i + 1] - centre[i];
        const float length = glm::length(ab);
        // Heights differ between the runner's path and a hazard's origin: compare from above.
        const glm::vec2 flat(ab.x, ab.z);
        const glm::vec2 rel(point.x - a.x, point.z - a.z);
        const float lengthSq = glm::dot(flat, flat);
        // The clamp keeps the nearest point on the segment and off its extension. A segment that
        // runs straight up has no length from above and counts as its start.
        const float t =
            lengthSq > 0.0f ? std::clamp(glm::dot(rel, flat) / lengthSq, 0.0f, 1.0f) : 0.0f;
        if (const float d = glm::length(rel - flat * t); d < bestDistance) {
            bestDistance = d;
            best = total + length * t;
        }
        total += length;
    }
    return best;
}

// Copies the collider's place and size in the world as they are now, so a later step of the engine
// does not change the Shape. A collider that is inactive at that moment is kept but marked as not
// live, and Touches then ignores it.
Shape Shape::Of(const sw::Collider& collider, float moment) {
    Shape shape;
    shape.moment = moment;
    shape.live = collider.isActiveAndEnabled();
    const sw::Transform* t = collider.transform();
    if (const auto* sphere = dynamic_cast<const sw::SphereCollider*>(&collider)) {
        const glm::vec3 scale = glm::abs(t->lossyScale());
        shape.box = false;
        shape.centre = t->TransformPoint(sphere->center());
        // The largest axis scale is used, so a sphere under uneven scaling stays a sphere that is
        // large enough.
        shape.radius = sphere->radius() * std::max({scale.x, scale.y, scale.z});
        return shape;
    }
    glm::vec3 size(1.0f);
    if (const auto* box = dynamic_cast<const sw::BoxCollider*>(&collider)) size = box->size();
    // Other shapes stand for the unit box of their object: rare on hazards, and the check
    // then errs on the side of a blocked lane.
    shape.world = t->localToWorldMatrix() * glm::translate(glm::mat4(1.0f), collider.center());
    shape.inverse = glm::inverse(shape.world);
    // Half sizes stay in the box's own units; scale and rotation are in the world matrix.
    shape.half = size * 0.5f;
    shape.centre = glm::vec3(shape.world[3]);
    return shape;
}

bool Shape::Touches(const glm::vec3& point, float sphereRadius) const {
    if (!live) return false;
    if (!box) return glm::length(point - centre) < radius + sphereRadius;
    const glm::vec3 local(inverse * glm::vec4(point, 1.0f));
    const glm::vec3 closest = glm::clamp(local, -half, half);
    return glm::length(glm::vec3(world * glm::vec4(closest, 1.0f)) - point) < sphereRadius;
}

// The outline from above: 16 points for a sphere, four for a box. A box is cut at its middle
// height, so a tilted one shows that slice and not its whole shadow. The corners are listed going
// round, which keeps the outline from crossing itself.
std::vector<glm::vec2> Shape::Footprint() const {
    std::vector<glm::vec2> points;
    if (!box) {
        constexpr int kRing = 16;
        for (int i = 0; i < kRing; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kRing;
            points.emplace_back(centre.x + radius * std::cos(a), centre.z + radius * std::sin(a));
        }
        return points;
    }
    for (const glm::vec2 corner :
         {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        const glm::vec4 local(half.x * corner.x, 0.0f, half.z * corner.y, 1.0f);
        const glm::vec3 p(world * local);
        points.emplace_back(p.x, p.z);
    }
    return points;
}

// The distance from the centre to the farthest corner, so rotation does not change it. The lengths
// of the matrix columns are the axis scales; unscaled half sizes of 3, 4 and 0 give 5.
float Shape::Extent() const {
    if (!box) return radius;
    const glm::vec3 x(world[0]), y(world[1]), z(world[2]);
    return glm::length(
        glm::vec3(glm::length(x) * half.x, glm::length(y) * half.y, glm::length(z) * half.z));
}

// Covers loose food only, as food that belongs to a gate is kept with the gate. Three bad of
// twelve give 0.25; no food gives 0 and avoids dividing by zero.
float Survey::BadShare() const {
    if (food.empty()) return 0.0f;
    const auto bad =
        std::count_if(food.begin(), food.end(), [](const FoodSpot& f) { return f.bad; });
    return static_cast<float>(bad) / static_cast<float>(food.size());
}

// Writes the whole survey without line breaks, which lets the caller put one course on each line.
std::string Survey::ToJson() const {
    nlohmann::json j;
    j["course"] = course;
    std::map<std::string, int> kinds;
    for (const Hazard& h : hazards) ++kinds[h.kind];
    j["figures"] = {{"length", path.Length()}, {"food", food.size()},
                    {"badShare", BadShare()},  {"hazards", hazards.size()},
                    {"gates", gates.size()},   {"jumpPads", jumpPads.size()},
                    {"hazardKinds", kinds}};
    nlohmann::json centre = nlohmann::json::array(), left = nlohmann::json::array(),
                   right = nlohmann::json::array();
    for (const glm::vec3& p : path.centre) centre.push_back(XZ(p));
    for (const glm::vec3& p : path.left) left.push_back(XZ(p));
    for (const glm::vec3& p : path.right) right.push_back(XZ(p));
    j["path"] = {{"centre", centre}, {"left", left}, {"right", right}};
    j["goal"] = XZ(goal);
    j["food"] = nlohmann::json::array();
    for (const FoodSpot& f : food) j["food"].push_back(FoodJson(f));
    j["hazards"] = nlohmann::json::array();
    for (const Hazard& h : hazards) {
        nlohmann::json outlines = nlohmann::json::array();
        // A handful of moments is enough to show where it moves.
        const size_t stride = std::max<size_t>(1, h.samples.size() / 6);
        // With 181 samples the stride is 30 and seven outlines are written, from index 0 to 180. A
        // hazard that stands still has one sample and gets one outline.
        for (size_t i = 0; i < h.samples.size(); i += stride)
            outlines.push_back(Outline(h.samples[i]));
        j["hazards"].push_back({{"name", h.name},
                                {"kind", h.kind},
                                {"tag", h.tag},
                                {"at", h.at},
                                {"period", h.period},
                                {"triggered", h.trigger != nullptr},
                                {"outlines", outlines}});
    }
    j["gates"] = nlohmann::json::array();
    for (const Gate& g : gates) {
        nlohmann::json good = nlohmann::json::array(), bad = nlohmann::json::array();
        for (const FoodSpot& f : g.good) good.push_back(FoodJson(f));
        for (const FoodSpot& f : g.bad) bad.push_back(FoodJson(f));
        j["gates"].push_back(
            {{"name", g.name}, {"at", XZ(g.position)}, {"good", good}, {"bad", bad}});
    }
    j["jumpPads"] = nlohmann::json::array();
    for (const Shape& pad : jumpPads) j["jumpPads"].push_back(Outline(pad));
    return j.dump();
}

Survey SurveyCourse(sw::Engine& engine, StageData& stage, const std::string& course,
                    const Reach& reach) {
    Survey survey{course, Path(stage), {}, {}, {}, {}, {}, 0.0f};
    survey.speed = DefaultValueAttribute::GetDefaultValue<float>(Config::PlayerSpeedZ);
    const sw::Transform* root = stage.transform();
    sw::GameObject* rootObject = stage.gameObject();
    if (stage.GoalGrid.Get()) survey.goal = stage.GoalGrid->transform()->position();
    // Everything measured from here on refers to the start state, whatever was done with the stage
    // before.
    ResetCourse(stage);

    // Gates are read first, so that their food can be left out of the loose food below and no
    // piece is listed twice.
    std::set<const Food*> gateFood;
    for (FoodCreate* gate : rootObject->GetComponentsInChildren<FoodCreate>(true)) {
        gate->UpdateFoodList();
        Gate g{PathBelow(gate->transform(), root), gate->transform()->position(), {}, {}};
        for (const sw::Ref<Food>& f : gate->GoodFoodList())
            if (f.Get()) g.good.push_back(SpotOf(*f)), gateFood.insert(f.Get());
        for (const sw::Ref<Food>& f : gate->BadFoodList())
            if (f.Get()) g.bad.push_back(SpotOf(*f)), gateFood.insert(f.Get());
        survey.gates.push_back(std::move(g));
    }
    for (const Food* food : rootObject->GetComponentsInChildren<Food>(true))
        if (!gateFood.count(food)) survey.food.push_back(SpotOf(*food));

    // Passing false skips inactive objects, unlike the searches for gates, food and triggers.
    for (sw::Collider* collider : rootObject->GetComponentsInChildren<sw::Collider>(false)) {
        if (!collider->enabled()) continue;
        sw::GameObject* go = collider->gameObject();
        // Jump pads are kept for the map only; the tag test on the next line keeps them out of the
        // hazards.
        if (go->CompareTag("Jump")) survey.jumpPads.push_back(Shape::Of(*collider, 0.0f));
        if (!go->CompareTag("Trap") && !go->CompareTag("Wall")) continue;
        Hazard h;
        h.collider = collider;
        h.name = PathBelow(collider->transform(), root);
        h.tag = go->tag();
        h.kind = KindOf(*collider, root);
        h.at = survey.path.LengthTo(Shape::Of(*collider, 0.0f).centre);
        h.period = CycleOf(collider->transform(), root);
        survey.hazards.push_back(std::move(h));
    }
    for (TriggerObject* trigger : rootObject->GetComponentsInChildren<TriggerObject>(true)) {
        const sw::GameObject* target = trigger->Target.Get();
        if (!target) continue;
        // Ties a trigger to each hazard at or below its target. A hazard reached by several
        // triggers keeps the last one found.
        for (Hazard& h : survey.hazards)
            if (h.collider->transform()->IsChildOf(target->transform())) {
                h.trigger = trigger;
                h.triggerAt = survey.path.LengthTo(trigger->transform()->position());
            }
    }
    std::sort(survey.hazards.begin(), survey.hazards.end(),
              [](const Hazard& a, const Hazard& b) { return a.at < b.at; });

    // Still and cycling hazards: one shape per frame over their own cycle, from the level's
    // start; the cycle's last frame is its first again.
    float longest = 0.0f;
    for (const Hazard& h : survey.hazards)
        if (!h.trigger) longest = std::max(longest, h.period);
    // All cycling hazards are sampled in one run as long as the longest cycle, and each stops
    // taking samples after its own. With a kFrame of 1/60 s, a 3 s cycle would get frames 0 to
    // 180, which is 181 samples; a hazard without a cycle gets frame 0 only.
    const int frames = static_cast<int>(std::lround(longest / kFrame));
    for (int frame = 0; frame <= frames; ++frame) {
        for (Hazard& h : survey.hazards)
            if (!h.trigger && (frame == 0 || frame <= std::lround(h.period / kFrame)))
                h.samples.push_back(Shape::Of(*h.collider, static_cast<float>(frame) * kFrame));
        if (frame < frames) engine.StepFrames(1, kFrame);
    }

    // Triggered hazards: set off as the runner reaches the trigger, then one shape per frame
    // until the runner is past them.
    std::vector<TriggerObject*> triggers;
    for (Hazard& h : survey.hazards) {
        if (!h.trigger) continue;
        // The runner sets the trigger off with the front of its sphere, so its centre is still one
        // radius short of the trigger's origin.
        h.fireAt = h.triggerAt - reach.radius;
        // Each trigger is listed once, so several hazards that share one are sampled in the same
        // run.
        if (std::find(triggers.begin(), triggers.end(), h.trigger) == triggers.end())
            triggers.push_back(h.trigger);
    }
    if (!triggers.empty()) {
        // Stands in for the runner as the collider passed to the trigger. It is disabled so that
        // it touches nothing by itself while the engine steps.
        sw::GameObject* probe = sw::GameObject::Create("RunnerProbe");
        auto* sphere = probe->AddComponent<sw::SphereCollider>();
        sphere->SetTrigger(true);
        sphere->SetEnabled(false);
        for (TriggerObject* trigger : triggers) {
            // Each trigger starts from a fresh course, without the movement set off by the one
            // before.
            ResetCourse(stage);
            // A frame for the reset to take hold (an animator applies a new state as it steps).
            engine.StepFrames(1, kFrame);
            // Sample 0 is the hazard before it is set off, with a moment of one frame before zero.
            // ShapeAt relies on this extra sample being first.
            for (Hazard& h : survey.hazards)
                if (h.trigger == trigger) h.samples.push_back(Shape::Of(*h.collider, -kFrame));
            trigger->OnTriggerEnter(*sphere);
            float last = 0.0f;
            for (const Hazard& h : survey.hazards)
                if (h.trigger == trigger) {
                    const float past =
                        h.at + Shape::Of(*h.collider, 0.0f).Extent() + reach.radius + kLaneMargin;
                    // The time from setting off until the runner is clear of the farthest hazard
                    // of this trigger. With fireAt 20, past 32 and a speed of 6, that is 2 s.
                    last = std::max(last, (past - h.fireAt) / survey.speed);
                }
            const int end = static_cast<int>(std::lround(std::min(last, kLongestCycle) / kFrame));
            for (int frame = 0; frame <= end; ++frame) {
                for (Hazard& h : survey.hazards)
                    if (h.trigger == trigger)
                        h.samples.push_back(
                            Shape::Of(*h.collider, static_cast<float>(frame) * kFrame));
                if (frame < end) engine.StepFrames(1, kFrame);
            }
        }
        sw::DestroyImmediate(probe);
    }
    // Leaves the course in its start state after the sampling.
    ResetCourse(stage);
    return survey;
}

// Looks up where the hazard is when the runner is at a given distance and time. A triggered hazard
// depends on the distance alone, the others on the time alone. There must be at least one sample.
const Shape& Hazard::ShapeAt(float levelTime, float distance, float speed) const {
    if (trigger) {
        // Its clock starts when the runner sets it off, so where the runner is fixes it;
        // before that it is as the level left it.
        if (distance < fireAt) return samples.front();
        const auto frame = static_cast<size_t>(std::lround((distance - fireAt) / speed / kFrame));
        // The 1 skips the sample from before the trigger. Three units past fireAt at speed 6 are
        // 0.5 s; with a kFrame of 1/60 s that is frame 30 and sample 31. After the last sample the
        // hazard is taken to stay where it is.
        return samples[std::min(frame + 1, samples.size() - 1)];
    }
    if (samples.size() < 2) return samples.front();
    const auto frame = static_cast<size_t>(std::lround(levelTime / kFrame));
    // The last sample repeats the first, so the cycle is one shorter than the list: of 181
    // samples, frame 200 reads number 20.
    return samples[frame % (samples.size() - 1)];
}

// Runs a set of lanes past each hazard frame by frame and keeps track of which ones a runner could
// be in. If none is left at some arrival time, the hazard is reported, at most once. An empty
// result means that no blocked hazard was found at the arrival times tried.
std::vector<std::string> BlockedHazards(const Survey& survey, const Reach& reach) {
    std::vector<std::string> blocked;
    const Path& path = survey.path;
    std::vector<float> sides;
    // The small allowance makes up for rounding in the repeated additions, which could otherwise
    // lose the last lane at 0.9.
    for (float side = -kEdgeRun; side <= kEdgeRun + 1e-4f; side += kSideStep) sides.push_back(side);
    const size_t lanes = sides.size();
    const float step = survey.speed * kFrame;
    // Lifts a point on the path to the height of the centre of the runner's sphere.
    const glm::vec3 up(0.0f, reach.height, 0.0f);
    for (const Hazard& h : survey.hazards) {
        if (h.samples.empty()) continue;
        // Sets how much path is searched on each side of the hazard. An extent of 2, a radius of
        // 0.5 and the margin of 1 make 3.5 units, so a hazard at 40 is searched from 36.5 to 43.5.
        const float reachOf = h.samples.front().Extent() + reach.radius + kLaneMargin;
        const float from = h.at - reachOf, to = h.at + reachOf;
        std::vector<const Hazard*> near;
        float cycle = 0.0f;
        for (const Hazard& g : survey.hazards) {
            if (g.samples.empty()) continue;
            const float e = g.samples.front().Extent() + reach.radius;
            // Keeps each hazard that reaches into the stretch, including h itself, because a
            // neighbour can close the lane that h leaves open.
            if (g.at + e < from || g.at - e > to) continue;
            near.push_back(&g);
            // Triggered hazards add no cycle, since their place follows from where the runner is
            // and not from when it arrives.
            if (!g.trigger && g.samples.size() > 1) cycle = std::max(cycle, g.period);
        }
        // The runner may arrive at any moment of the cycles (the level starts when the player
        // presses play); it enters on any side and, running on at its speed, swipes sideways
        // one lane a frame, only through lanes that are free at that frame.
        const int phases = cycle > 0.0f ? kPhases : 1;
        for (int phase = 0; phase < phases; ++phase) {
            // Spreads the arrivals evenly over the longest cycle nearby: a cycle of 6 s is tried
            // every 0.25 s, from 0 to 5.75 s.
            const float arrival = cycle * static_cast<float>(phase) / static_cast<float>(phases);
            std::vector<char> open(lanes, 1), free(lanes, 0), next(lanes, 0);
            std::vector<const Hazard*> touchedBy(lanes, nullptr);
            float closedAt = -1.0f;
            size_t lastLane = 0;
            const Hazard* closer = nullptr;
            for (int k = 0; from + static_cast<float>(k) * step <= to; ++k) {
                const float d = from + static_cast<float>(k) * step;
                const float t = arrival + static_cast<float>(k) * kFrame;
                bool any = false;
                for (size_t l = 0; l < lanes; ++l) {
                    // A lane that is neither open nor next to an open one cannot be entered in
                    // this frame, so it counts as not free without being tested.
                    const bool reachable =
                        open[l] || (l > 0 && open[l - 1]) || (l + 1 < lanes && open[l + 1]);
                    free[l] = 0;
                    if (!reachable) continue;
                    const glm::vec3 at = path.At(d, sides[l]) + up;
                    touchedBy[l] = nullptr;
                    for (const Hazard* g : near)
                        if (g->ShapeAt(t, d, survey.speed).Touches(at, reach.radius)) {
                            touchedBy[l] = g;
                            break;
                        }
                    free[l] = touchedBy[l] == nullptr;
                }
                for (size_t l = 0; l < lanes; ++l) {
                    // Changing lanes needs both the old and the new lane free in this frame. A
                    // runner whose own lane is being closed therefore cannot slip sideways out of
                    // it at the last moment.
                    next[l] = free[l] && (open[l] || (l > 0 && open[l - 1] && free[l - 1]) ||
                                          (l + 1 < lanes && open[l + 1] && free[l + 1]));
                    any = any || next[l];
                }
                if (!any) {
                    closedAt = d;
                    // No lane being left means that each open lane was touched in this very frame,
                    // so touchedBy is up to date for it. If several were open, the one farthest to
                    // the right is reported.
                    for (size_t l = 0; l < lanes; ++l)
                        if (open[l]) {
                            lastLane = l;
                            closer = touchedBy[l];
                        }
                    break;
                }
                // The lanes reached become the starting point of the next frame; the old values
                // left in next are all overwritten there.
                std::swap(open, next);
            }
            if (closedAt < 0.0f) continue;
            std::string text = survey.course + ": no way past the " + h.kind + " \"" + h.name +
                               "\" " + Fixed(h.at) + " units along the path for a runner " +
                               "arriving at " + Fixed(arrival, 2) + " s of the cycle: the last " +
                               "open lane (side " + SignedSide(sides[lastLane]) + ") closes " +
                               Fixed(closedAt) + " units along";
            // The lane may have been closed by a neighbour, which is then named as well.
            if (closer && closer != &h)
                text += ", by the " + closer->kind + " \"" + closer->name + "\"";
            blocked.push_back(text);
            // The first arrival time without a way through is enough, so the remaining ones are
            // not tried.
            break;
        }
    }
    return blocked;
}

// Sets up what a stage needs to be built outside the game scene: a stage manager, a GameManager
// with its food templates, and the blank stage. Failures are kept in error_ for Ready to report.
CourseWorld::CourseWorld(sw::Engine& engine) : engine_(engine) {
    // Comes first because LoadStageScene keeps its records in this manager's list.
    manager_ = sw::GameObject::Create("StageSceneManager")->AddComponent<StageSceneManager>();
    // Only its food creation is used: kept disabled, so its start routine stays off.
    auto* game = sw::GameObject::Create("GameManager")->AddComponent<GameManager>();
    game->SetEnabled(false);
    try {
        // The food templates exactly as the game scene's controller lists them.
        const auto main = sw::Content::LoadJson("scenes/Main");
        std::vector<const nlohmann::json*> open{&(*main)["objects"]};
        // Searches the scene's object tree with a stack of pointers into the loaded JSON, which
        // main keeps alive. It ends at the first GameManager whose list gives any templates.
        while (!open.empty() && game->FoodPrefabList.empty()) {
            const nlohmann::json* node = open.back();
            open.pop_back();
            if (node->is_array())
                for (const auto& child : *node) open.push_back(&child);
            if (!node->is_object()) continue;
            if (node->contains("type") && (*node)["type"] == "GameManager" &&
                node->contains("FoodPrefabList"))
                for (const auto& name : (*node)["FoodPrefabList"])
                    game->FoodPrefabList.push_back({name.get<std::string>()});
            for (const char* key : {"components", "children"})
                if (node->contains(key)) open.push_back(&(*node)[key]);
        }
    } catch (const std::exception& e) {
        error_ = e.what();
    }
    if (error_.empty() && game->FoodPrefabList.empty())
        error_ = "the game scene lists no food templates";
    std::string error;
    blank_ = LoadStageScene(StageSceneManager::DEFAULT_BLANK_SCENE_NAME, error);
    // An earlier error is kept, since it is the first cause.
    if (!blank_ && error_.empty()) error_ = error;
}

CourseWorld::~CourseWorld() = default;

// Overwrites the caller's text in either case, leaving it empty on success.
bool CourseWorld::Ready(std::string& error) const {
    error = error_;
    return error_.empty();
}

// Returns the stage of a scene, loading it beside the others the first time and reusing it
// afterwards. On failure it returns null and sets error.
StageData* CourseWorld::LoadStageScene(const std::string& name, std::string& error) {
    for (const auto& info : manager_->StageSceneList)
        if (info.SceneName == name && info.StageData.Get()) return info.StageData.Get();
    // The record is added before loading because its StageData is filled in while the scene loads;
    // this function only reads it afterwards.
    manager_->StageSceneList.push_back({name, nullptr, {}});
    // An index stays valid if the list grows while the engine steps, whereas a reference might
    // not.
    const size_t index = manager_->StageSceneList.size() - 1;
    auto op = sw::Scenes().LoadSceneAsync(name, sw::LoadSceneMode::Additive);
    for (int i = 0; i < 600 && !op->isDone(); ++i) engine_.StepFrames(1, kFrame);
    if (!op->isDone() || !op->error().empty()) {
        error = op->isDone() ? op->error() : name + " did not finish loading";
        // Removes the record again, so a failed load leaves no entry without a stage.
        manager_->StageSceneList.erase(manager_->StageSceneList.begin() +
                                       static_cast<std::ptrdiff_t>(index));
        return nullptr;
    }
    auto& record = manager_->StageSceneList[index];
    // Searches from the end, so the most recently added scene of that name is the one recorded.
    for (int i = sw::Scenes().sceneCount() - 1; i >= 0; --i)
        if (sw::Scene* s = sw::Scenes().GetSceneAt(i); s->name() == name) {
            record.Scene = s;
            break;
        }
    if (!record.StageData.Get()) error = name + " has no stage root";
    return record.StageData.Get();
}

// Makes one course the visible one and returns its stage, or null with error set. Block and random
// courses share the blank stage and are built on it anew at each call; a scene course brings its
// own stage.
StageData* CourseWorld::Show(const CourseName& course, std::string& error) {
    if (!blank_) {
        error = error_;
        return nullptr;
    }
    StageData* stage =
        course.kind == CourseName::Kind::Scene ? LoadStageScene(course.name, error) : blank_;
    if (!stage) return nullptr;
    // The blank stage can follow itself, so the previous stage is hidden only if it is a different
    // one.
    if (shown_ && shown_ != stage) shown_->gameObject()->SetActive(false);
    shown_ = stage;
    stage->gameObject()->SetActive(true);
    if (course.kind == CourseName::Kind::Random) {
        // Seed and level are stored before the blocks are created, since a random course has an
        // empty name and nothing else tells one from the next.
        Data::SetSeed(course.seed);
        Data::SetCurrentLevel(course.level);
    }
    if (stage->IsBlockBuild) stage->CreateStageBlock(course.name);
    return stage;
}

}  // namespace course
