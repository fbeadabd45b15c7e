#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace sw {
class CharacterController;
class GameObject;
class Transform;
}  // namespace sw

// The pieces the engine-level course benchmarks build their worlds from.
namespace bench {

constexpr float kFrameStep = 1.0f / 60.0f;

// Pickups turn in place, as on the course.
struct Spin : sw::Component {
    float angle = 0.0f;
    void Update() override;
};

// Ground: a solid box of `size` centred at `at`.
sw::GameObject* AddGround(const glm::vec3& at, const glm::vec3& size);
// Food: a spinning trigger sphere of radius 0.3 at `at`.
sw::GameObject* AddFood(const glm::vec3& at, sw::Transform* parent = nullptr);
// The runner: the game's character capsule with the trigger hit area above its feet.
sw::CharacterController* AddPlayer(const glm::vec3& at);

}  // namespace bench
