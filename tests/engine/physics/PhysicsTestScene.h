/*
 * Builds the small scenes the physics tests run in. The helpers take no engine and create objects
 * through the static GameObject::Create, so the tests construct their sw::Engine first. They
 * return the collider or controller, from which a test reaches the object to add a body or a
 * Recorder.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

// Equals the fixed physics step: at normal time scale one engine.Step(kDt) runs one step.
constexpr float kDt = 1.0f / 60.0f;

// Counts trigger enters and remembers who came in.
struct Recorder : sw::Component {
    int enters = 0;
    std::vector<std::string> others;
    void OnTriggerEnter(sw::Collider& other) override {
        ++enters;
        others.push_back(other.gameObject()->name());
    }
};

inline sw::BoxCollider* Box(const char* name, glm::vec3 position, glm::vec3 size,
                            bool trigger = false) {
    sw::GameObject* go = sw::GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<sw::BoxCollider>();
    // Sized through the collider, not the object's scale, so children and later scale changes
    // start from an unscaled object.
    box->SetSize(size);
    box->SetTrigger(trigger);
    return box;
}

inline sw::SphereCollider* Sphere(const char* name, glm::vec3 position, float radius,
                                  bool trigger = false) {
    sw::GameObject* go = sw::GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* sphere = go->AddComponent<sw::SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetTrigger(trigger);
    return sphere;
}

// 20 x 20 ground whose top face is y = 0, centred on the origin.
inline sw::BoxCollider* Ground() {
    return Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
}

// A 2-unit tall, 0.5 radius character with its feet at the object's origin.
inline sw::CharacterController* Character(glm::vec3 feet) {
    sw::GameObject* go = sw::GameObject::Create("Player");
    go->transform()->SetPosition(feet);
    auto* cc = go->AddComponent<sw::CharacterController>();
    // Lifts the shape by half its height, so Pos(cc).y reads directly as the height of the feet.
    cc->SetCenter({0, 1, 0});
    return cc;
}

inline glm::vec3 Pos(const sw::Component* c) {
    return c->transform()->position();
}

}  // namespace physics_test
