/*
 * Checks that course obstacles switched off during a level work again on the next one. The tests
 * build templates or bare components in a fresh engine and spend them the way play does, by
 * disabling colliders, hiding renderers or opening a door. They then call Initialize, mostly
 * through ResetCourse on the shared course object, and expect the starting state back. One further
 * test builds each template in the World folder and fails on logged errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/IBaseGameObject.h"
#include "game/stage/AutoRotate.h"
#include "game/stage/Door.h"
#include "game/stage/HitPole.h"
#include "game/stage/Rock.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// What the game controller does before every level.
void ResetCourse(sw::GameObject* course) {
    for (IBaseGameObject* o : course->GetComponentsInChildren<IBaseGameObject>(true))
        o->Initialize();
}

// The parent must not be null. A failed build is reported with EXPECT because gtest's ASSERT
// macros need a function that returns void.
sw::GameObject* Place(const char* templateName, sw::GameObject* parent) {
    sw::GameObject* go = sw::Instantiate(templateName, parent->transform());
    EXPECT_NE(go, nullptr) << templateName;
    return go;
}

TEST(WorldTemplates, EveryWorldTemplateBuilds) {
    sw::Engine engine;
    const auto dir = sw::Content::AssetRoot() / "prefabs" / "World";
    int built = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = "World/" + entry.path().stem().string();
        SCOPED_TRACE(name);
        // Declared inside the loop, so an error record is blamed on the template named in the
        // trace.
        sw::LogCapture log;
        EXPECT_NE(sw::Instantiate(name), nullptr);
        for (const auto& r : log.Records()) EXPECT_NE(r.level, sw::LogLevel::Error) << r.text;
        ++built;
    }
    // Without this an empty folder would pass, as the loop would have checked nothing.
    EXPECT_GT(built, 0);
    engine.StepFrames(2, kDt);
}

TEST(Rock, HitOnceThenBackOnTheNextLevel) {
    sw::Engine engine;
    sw::GameObject* course = sw::GameObject::Create("Course");
    auto* rock = Place("World/Rock", course)->GetComponent<Rock>();
    ASSERT_NE(rock, nullptr);
    ASSERT_NE(rock->Collider.Get(), nullptr);
    ASSERT_NE(rock->Renderer.Get(), nullptr);
    EXPECT_TRUE(rock->gameObject()->CompareTag("Wall"));

    // What the runner does on a wall.
    rock->Collider->SetEnabled(false);
    rock->Hide();
    rock->DisableCollider();
    EXPECT_FALSE(rock->Renderer->enabled());
    EXPECT_FALSE(rock->Collider->enabled());

    ResetCourse(course);
    EXPECT_TRUE(rock->Renderer->enabled());
    EXPECT_TRUE(rock->Collider->enabled());
}

TEST(Rock, CollidersThatAreNotSetAreSkipped) {
    sw::Engine engine;
    sw::GameObject* go = sw::GameObject::Create("Rock");
    auto* rock = go->AddComponent<Rock>();
    auto* pole = go->AddComponent<HitPole>();
    auto* a = go->AddComponent<sw::SphereCollider>();
    auto* b = sw::GameObject::Create("Part", go->transform())->AddComponent<sw::SphereCollider>();
    // The empty reference sits between two set ones, so code that stopped at it instead of
    // skipping it would leave b unchanged. The pole gets the same list, which lets each component
    // restore what the other switched off.
    rock->ColliderList = {sw::Ref<sw::Collider>(a), sw::Ref<sw::Collider>(),
                          sw::Ref<sw::Collider>(b)};
    pole->ColliderList = rock->ColliderList;
    rock->DisableCollider();
    rock->Hide();  // no renderer: nothing to switch
    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(b->enabled());
    pole->Initialize();
    EXPECT_TRUE(a->enabled());
    EXPECT_TRUE(b->enabled());
    pole->DisableCollider();
    rock->Initialize();
    EXPECT_TRUE(a->enabled() && b->enabled());
}

TEST(Obstacles, SpentTrapAndWallCollidersComeBackOnTheNextLevel) {
    // Food knocked off by a blade switches the blade's collider off, and the runner switches
    // off the door wing it hit; course scenes live on, so the reset must restore them.
    sw::Engine engine;
    sw::GameObject* course = sw::GameObject::Create("Course");
    std::vector<sw::Collider*> spent;
    for (const char* name :
         {"World/BladeTrap", "World/SpinBlade", "World/SwingBlade", "World/Door"}) {
        sw::GameObject* go = Place(name, course);
        for (sw::Collider* c : go->GetComponentsInChildren<sw::Collider>(true)) {
            if (!c->gameObject()->CompareTag("Trap") && !c->gameObject()->CompareTag("Wall"))
                continue;
            c->SetEnabled(false);
            spent.push_back(c);
        }
    }
    // The exact total over the four templates catches one that loses a tag or a collider; the
    // check after the reset would otherwise pass with fewer entries.
    EXPECT_EQ(spent.size(), 6u);
    ResetCourse(course);
    for (sw::Collider* c : spent) EXPECT_TRUE(c->enabled()) << c->gameObject()->name();
}

TEST(Obstacles, ResetOnInitialize) {
    sw::Engine engine;
    sw::GameObject* course = sw::GameObject::Create("Course");
    auto* pole = Place("World/Pole", course)->GetComponent<HitPole>();
    auto* door = Place("World/Door", course)->GetComponent<Door>();
    auto* spinner = Place("World/Spinner", course)->GetComponent<AutoRotate>();
    // Set before the first step, since StartEulerRotate is expected to hold these 30 degrees after
    // it.
    spinner->transform()->SetEulerAngles({0, 30, 0});
    ASSERT_TRUE(pole && door && spinner);
    engine.Step(kDt);
    auto* animator = door->GetComponent<sw::Animator>();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_NEAR(spinner->StartEulerRotate.y, 30, 1e-3f);

    pole->DisableCollider();
    door->Open();
    engine.StepFrames(60, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    sw::Transform* hinge = door->transform()->Find("HingeL");
    // The hinge may read 265 instead of -95; the remainder maps both to -95.
    EXPECT_NEAR(std::remainder(hinge->localEulerAngles().y, 360.0f), -95, 0.5f);
    // 61 steps have run by now, the single one and these 60, at 1.5 degrees each: 61 * 1.5 = 91.5.
    EXPECT_NEAR(spinner->EulerRotate.y, 91.5f, 1e-2f);

    ResetCourse(course);
    EXPECT_TRUE(pole->Collider->enabled());
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(spinner->EulerRotate, glm::vec3(0.0f));
    // The pose is read only after another step. The spinner turns on from its start angle with its
    // own count cleared: 30 + 1.5 = 31.5.
    engine.Step(kDt);
    EXPECT_NEAR(hinge->localEulerAngles().y, 0, 1e-3f);
    EXPECT_NEAR(spinner->transform()->eulerAngles().y, 31.5f, 1e-2f);
}

}  // namespace
