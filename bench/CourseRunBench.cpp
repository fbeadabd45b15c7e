#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "AllocationCounter.h"
#include "BenchCourse.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// A whole run on an engine-level course, frame by frame: a runner following a 200-waypoint
// path, a stack of N items following it by the game's follow-and-tilt rule, 150 food
// triggers it picks up, 199 ground blocks and 20 boxes dropped at frame 60 that settle (and
// are knocked awake once). Reports the spread of frame times, not only their mean: a frame
// that hitches is a dropped frame on screen. Frame times are the thread's CPU time (a shared
// machine's waits for a core are not the frame's); wall_* are the same in wall time.
namespace {

constexpr float kDt = bench::kFrameStep;
constexpr int kFrames = 3600;
constexpr int kWarmUp = 30;
constexpr int kWaypoints = 200;
constexpr float kSpacing = 2.0f;
constexpr int kDropFrame = 60;
constexpr int kKnockFrame = 1800;

glm::vec3 Waypoint(int i) {
    const float z = static_cast<float>(i) * kSpacing;
    return {3.0f * std::sin(z * 0.03f), 0.0f, z};
}

struct Pickup : sw::Component {
    int* picked = nullptr;
    void OnTriggerEnter(sw::Collider&) override {
        ++*picked;
        GetComponent<sw::SphereCollider>()->SetEnabled(false);
    }
};

// One stacked item: eases towards the top of the item below and tilts its up axis towards
// the line between their bottoms, facing where the item below faces (the game's rule).
struct Item {
    sw::Transform* t = nullptr;
    float height = 0.1f;
};

// An item's world up and forward axes as the rule left them this frame. The item above
// reads them here rather than from the item's rotation, so converting each rotation to a
// quaternion and back is not on the chain from one item to the next.
struct Axes {
    glm::vec3 up;
    glm::vec3 forward;
};

// Moves `self` after `below`, whose axes are `axes`, and returns its own.
Axes Follow(const Item& self, const Item& below, const Axes& axes) {
    constexpr float kPosPow = 0.5f;
    constexpr float kRotPow = 0.3f;
    sw::Transform* t = self.t;
    const glm::vec3 base = below.t->position();
    const glm::vec3 pos = t->position();
    const glm::vec3 next = pos + (base + axes.up * below.height - pos) * kPosPow;
    const glm::vec3 d = next - base;
    const float dd = glm::dot(d, d);
    if (dd < 0.001f) {
        t->SetPosition(next);
        return {t->up(), t->forward()};
    }
    // The up axis eases towards d / |d|: scaled by |d| that needs no division, and only its
    // direction counts.
    const glm::vec3 up = t->up() * ((1.0f - kRotPow) * std::sqrt(dd)) + d * kRotPow;
    const glm::vec3& f = axes.forward;
    glm::vec3 r = glm::cross(up, f);
    float rr = glm::dot(r, r);
    if (rr < 1e-12f * glm::dot(up, up)) {
        r = glm::cross(glm::vec3(0, 0, 1), f);
        rr = glm::dot(r, r);
    }
    r *= 1.0f / std::sqrt(rr);
    const glm::vec3 u = glm::cross(f, r);
    t->SetPositionAndRotation(next, glm::quat_cast(glm::mat3(r, u, f)));
    return {u, f};
}

struct Runner : sw::Component {
    sw::CharacterController* cc = nullptr;
    std::vector<Item> stack;  // [0] is the runner's bread
    double stackSeconds = 0.0;
    float along = 0.0f;
    float vy = 0.0f;

    void Update() override {
        const float dt = sw::Time::deltaTime();
        along = std::min(along + 6.0f * dt, kSpacing * (kWaypoints - 1) - 0.01f);
        const int i = static_cast<int>(along / kSpacing);
        const float f = along / kSpacing - static_cast<float>(i);
        const glm::vec3 target = glm::mix(Waypoint(i), Waypoint(i + 1), f);
        vy = cc->isGrounded() ? -0.5f : vy - 9.81f * dt;
        const glm::vec3 p = transform()->position();
        cc->Move({target.x - p.x, vy * dt, target.z - p.z});
        const glm::vec3 ahead = Waypoint(i + 1) - Waypoint(i);
        transform()->LookAt(transform()->position() + ahead);

        const auto start = std::chrono::steady_clock::now();
        Axes axes{stack[0].t->up(), stack[0].t->forward()};
        for (size_t k = 1; k < stack.size(); ++k) axes = Follow(stack[k], stack[k - 1], axes);
        stackSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

struct Course {
    Runner* runner = nullptr;
    std::vector<sw::Rigidbody*> boxes;
    int picked = 0;
};

Course BuildCourse(int stackSize) {
    Course course;
    for (int i = 0; i + 1 < kWaypoints; ++i) {
        const glm::vec3 a = Waypoint(i);
        const glm::vec3 b = Waypoint(i + 1);
        bench::AddGround((a + b) * 0.5f - glm::vec3(0, 0.5f, 0), {12.0f, 1.0f, kSpacing});
    }
    sw::GameObject* foodRoot = sw::GameObject::Create("FoodRoot");
    for (int i = 0; i < 150; ++i) {
        const glm::vec3 at = Waypoint(4 + i) + glm::vec3((i % 3 - 1) * 0.4f, 0.5f, 0.0f);
        bench::AddFood(at, foodRoot->transform())->AddComponent<Pickup>()->picked = &course.picked;
    }
    for (int i = 0; i < 20; ++i) {
        sw::GameObject* box = sw::GameObject::Create("Box");
        const float side = i % 2 ? 4.0f : -4.0f;
        box->transform()->SetPosition(Waypoint(10 + i * 9) + glm::vec3(side, 2.0f, 0.0f));
        box->AddComponent<sw::BoxCollider>()->SetSize({0.5f, 0.3f, 0.5f});
        auto* rb = box->AddComponent<sw::Rigidbody>();
        rb->useGravity = false;  // held until the drop
        course.boxes.push_back(rb);
    }

    sw::CharacterController* cc = bench::AddPlayer({0, 0.1f, 0});
    sw::GameObject* player = cc->gameObject();
    course.runner = player->AddComponent<Runner>();
    course.runner->cc = cc;

    // The stack lives in its own root, as the game's does, each item at the top of the last.
    sw::GameObject* stackRoot = sw::GameObject::Create("StackRoot");
    course.runner->stack.push_back({player->transform(), 0.2f});
    for (int i = 0; i < stackSize; ++i) {
        sw::GameObject* item = sw::GameObject::Create("Item", stackRoot->transform());
        item->transform()->SetPosition({0, 0.2f + 0.1f * static_cast<float>(i), 0});
        course.runner->stack.push_back({item->transform(), 0.1f});
    }
    course.runner->stack.reserve(course.runner->stack.size());
    return course;
}

// CPU time of this thread: on a shared machine, time spent waiting for a core is not the
// frame's.
double ThreadMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    const auto at = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

void BM_CourseRun(benchmark::State& state) {
    const int stackSize = static_cast<int>(state.range(0));
    std::vector<double> frame(kFrames);
    std::vector<double> wall(kFrames);
    std::vector<double> stack(kFrames);
    std::vector<uint64_t> allocs(kFrames);
    std::vector<double> physics(kFrames);
    int picked = 0;
    int asleep = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<sw::Engine>();
        // Hooks of a phase run in the order added: these two bracket the world's step.
        double physicsStart = 0.0;
        double physicsMicros = 0.0;
        engine->AddHook(sw::FramePhase::Physics, [&] { physicsStart = ThreadMicros(); });
        Course course = BuildCourse(stackSize);
        engine->AddHook(sw::FramePhase::Physics,
                        [&] { physicsMicros = ThreadMicros() - physicsStart; });
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            if (f == kDropFrame)
                for (sw::Rigidbody* rb : course.boxes) {
                    rb->useGravity = true;
                    rb->WakeUp();
                }
            if (f == kKnockFrame)
                for (size_t i = 0; i < course.boxes.size(); i += 4)
                    course.boxes[i]->AddForce({0, 2.0f, 0}, sw::ForceMode::VelocityChange);
            const uint64_t before = bench::AllocationCount();
            const auto wallStart = std::chrono::steady_clock::now();
            const double start = ThreadMicros();
            engine->Step(kDt);
            frame[static_cast<size_t>(f)] = ThreadMicros() - start;
            wall[static_cast<size_t>(f)] = std::chrono::duration<double, std::micro>(
                                               std::chrono::steady_clock::now() - wallStart)
                                               .count();
            allocs[static_cast<size_t>(f)] = bench::AllocationCount() - before;
            stack[static_cast<size_t>(f)] = course.runner->stackSeconds * 1e9;
            physics[static_cast<size_t>(f)] = physicsMicros;
        }
        state.PauseTiming();
        picked = course.picked;
        asleep =
            static_cast<int>(std::count_if(course.boxes.begin(), course.boxes.end(),
                                           [](sw::Rigidbody* rb) { return rb->IsSleeping(); }));
        engine.reset();
        state.ResumeTiming();
    }
    // Past the first frames' growth of pools and lists.
    const std::vector<double> timed(frame.begin() + kWarmUp, frame.end());
    const double median = Percentile(timed, 0.5);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = Percentile(timed, 0.99);
    state.counters["worst_us"] = *std::max_element(timed.begin(), timed.end());
    const std::vector<double> wallTimed(wall.begin() + kWarmUp, wall.end());
    state.counters["wall_median_us"] = Percentile(wallTimed, 0.5);
    state.counters["wall_p99_us"] = Percentile(wallTimed, 0.99);
    state.counters["wall_worst_us"] = *std::max_element(wallTimed.begin(), wallTimed.end());
    const auto worst = std::max_element(timed.begin(), timed.end());
    state.counters["worst/median"] = *worst / median;
    // Where the worst frame is and how much of it the physics step took: hitches are found
    // by these, not by the totals.
    const auto worstFrame = static_cast<size_t>(worst - timed.begin()) + kWarmUp;
    state.counters["worst_at"] = static_cast<double>(worstFrame);
    state.counters["worst_physics_us"] = physics[worstFrame];
    state.counters["physics_median_us"] =
        Percentile(std::vector<double>(physics.begin() + kWarmUp, physics.end()), 0.5);
    uint64_t total = 0;
    uint64_t most = 0;
    int framesAllocating = 0;
    for (size_t f = kWarmUp; f < allocs.size(); ++f) {
        total += allocs[f];
        most = std::max(most, allocs[f]);
        framesAllocating += allocs[f] > 0 ? 1 : 0;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(total) / static_cast<double>(kFrames - kWarmUp);
    state.counters["maxAllocs"] = static_cast<double>(most);
    state.counters["allocFrames"] = framesAllocating;
    state.counters["stack_ns/item"] =
        stackSize > 0
            ? Percentile(std::vector<double>(stack.begin() + kWarmUp, stack.end()), 0.5) / stackSize
            : 0.0;
    state.counters["picked"] = picked;
    state.counters["asleep"] = asleep;
}
BENCHMARK(BM_CourseRun)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

namespace {

// The follow-and-tilt rule's own arithmetic on plain values, with no transforms: the floor
// for BM_CourseRun's stack_ns/item. Each item reads the position and axes of the one below
// as just updated, so the items form one chain of two square roots and a division each.
struct PlainItem {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float height = 0.1f;
};

Axes PlainFollow(PlainItem& self, const PlainItem& below, const Axes& axes) {
    constexpr float kPosPow = 0.5f;
    constexpr float kRotPow = 0.3f;
    self.position += (below.position + axes.up * below.height - self.position) * kPosPow;
    const glm::vec3 d = self.position - below.position;
    const float dd = glm::dot(d, d);
    if (dd < 0.001f)
        return {self.rotation * glm::vec3(0, 1, 0), self.rotation * glm::vec3(0, 0, 1)};
    const glm::vec3 up =
        self.rotation * glm::vec3(0, 1, 0) * ((1.0f - kRotPow) * std::sqrt(dd)) + d * kRotPow;
    const glm::vec3& f = axes.forward;
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    const glm::vec3 u = glm::cross(f, r);
    self.rotation = glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
    return {u, f};
}

void BM_StackRuleFloor(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<PlainItem> stack(n + 1);
    for (size_t i = 0; i < stack.size(); ++i)
        stack[i].position = {0.0f, 0.2f + 0.1f * static_cast<float>(i), 0.0f};
    float along = 0.0f;
    for (auto _ : state) {
        along += 0.1f;
        stack[0].position = Waypoint(static_cast<int>(along) % kWaypoints);
        Axes axes{glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)};
        for (size_t k = 1; k < stack.size(); ++k) axes = PlainFollow(stack[k], stack[k - 1], axes);
        benchmark::DoNotOptimize(stack.back());
    }
    state.counters["ns/item"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StackRuleFloor)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
