/*
 * Builds the ground, pickups and runner out of engine objects and colliders, returning pointers so
 * that each benchmark can attach its own components.
 */
#include "BenchCourse.h"

#include <LinearMath/btAlignedAllocator.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"

namespace bench {

namespace {
// Bullet allocates through its own hook, not operator new: route it there so the allocation
// counter sees Bullet's allocations too. Set before any Bullet object exists.
[[maybe_unused]] const bool g_bulletCounted = [] {
    // Both functions are replaced as a pair, because memory from operator new must go back through
    // operator delete.
    btAlignedAllocSetCustom([](size_t size) { return ::operator new(size); },
                            [](void* p) { ::operator delete(p); });
    return true;
}();
}  // namespace

void Spin::Update() {
    // A quarter turn per second, so 1.5 degrees at the 1/60 s frame step.
    angle += 90.0f * sw::Time::deltaTime();
    transform()->SetLocalEulerAngles({0, angle, 0});
}

sw::GameObject* AddGround(const glm::vec3& at, const glm::vec3& size) {
    sw::GameObject* ground = sw::GameObject::Create("Ground");
    ground->transform()->SetPosition(at);
    // With a height of 1 and a centre at y = -0.5, the top surface lies at y = 0.
    ground->AddComponent<sw::BoxCollider>()->SetSize(size);
    return ground;
}

sw::GameObject* AddFood(const glm::vec3& at, sw::Transform* parent) {
    sw::GameObject* food = sw::GameObject::Create("Food", parent);
    food->transform()->SetPosition(at);
    auto* sphere = food->AddComponent<sw::SphereCollider>();
    sphere->SetRadius(0.3f);
    sphere->SetTrigger(true);
    food->AddComponent<Spin>();
    return food;
}

sw::CharacterController* AddPlayer(const glm::vec3& at) {
    sw::GameObject* player = sw::GameObject::Create("Player");
    player->transform()->SetPosition(at);
    auto* cc = player->AddComponent<sw::CharacterController>();
    // Half the height of 1.0, so the capsule spans y = 0 to 1 and the player's origin is at its
    // feet.
    cc->SetCenter({0, 0.5f, 0});
    cc->SetRadius(0.3f);
    cc->SetHeight(1.0f);
    sw::GameObject* hit = sw::GameObject::Create("HitArea", player->transform());
    hit->transform()->SetLocalPosition({0, 0.5f, 0});
    auto* area = hit->AddComponent<sw::SphereCollider>();
    // Spans the same height as the capsule but reaches 0.2 further sideways.
    area->SetRadius(0.5f);
    area->SetTrigger(true);
    return cc;
}

}  // namespace bench
