#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/AppData.h"
#include "data/Config.h"
#include "data/ConfigData.h"
#include "data/DebugOptions.h"
#include "engine/camera/Camera.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/HeadlessDebugPanel.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "game/flow/GameManager.h"
#include "game/runner/Food.h"
#include "game/runner/Player.h"
#include "game/stage/WayPointMove.h"
#include "support/FoodNames.h"
#include "support/GameGlobals.h"
#include "support/LentStore.h"
#include "support/Restore.h"
#include "support/TempDir.h"

// A headless world for the runner: a preference store in a temp folder, the tuning store,
// and helpers that build food, a runner from its template and a straight course.
class RunnerTestWorld : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    // The straight test course: the centre line along +Z at x = 0, edges at x = -5 and +5.
    static constexpr float kCourseLength = 400.0f;
    static constexpr float kHalfWidth = 5.0f;
    RunnerTestWorld() : deviceScope_(device_), panelScope_(panel_) {
        engine_ = std::make_unique<sw::Engine>();
        sw::GameObject::Create("ConfigData")->AddComponent<ConfigData>();
    }

    ~RunnerTestWorld() override { engine_.reset(); }

    sw::Engine& engine() { return *engine_; }
    void Step(int frames = 1) { engine_->StepFrames(frames, kDt); }

    static void Tune(Config key, ConfigData::Value value) { ConfigData::SetLocalValue(key, value); }

    // A bare item of `height` standing at `pos`; no collider.
    static Food* MakeFood(const std::string& name, float height, const glm::vec3& pos,
                          FoodType type = FoodType::TOMATO) {
        sw::GameObject* go = sw::GameObject::Create(name);
        go->SetTag("Food");
        go->transform()->SetPosition(pos);
        auto* food = go->AddComponent<Food>();
        food->Type = type;
        food->Height = height;
        return food;
    }

    // The game controller, present for the runner's calls but with its start routine off.
    GameManager* MakeGameManager(Player* player) {
        sw::GameObject* go = sw::GameObject::Create("GameManager");
        auto* gm = go->AddComponent<GameManager>();
        gm->SetEnabled(false);
        gm->Player.Reset(player);
        for (const std::string& name : foodNames) {
            gm->FoodPrefabList.push_back({"Food/" + name});
            gm->PhysicsFoodPrefabList.push_back({"FoodPhysics/" + name});
        }
        return gm;
    }

    // The runner from its template, prepared, on a straight course with ground below
    // x in [-5, 5].
    Player* MakeRunnerOnCourse() {
        sw::GameObject* ground = sw::GameObject::Create("Ground");
        ground->transform()->SetPosition(glm::vec3(0.0f, -0.5f, kCourseLength / 2 - 10.0f));
        ground->AddComponent<sw::BoxCollider>()->SetSize(
            glm::vec3(2 * kHalfWidth, 1.0f, kCourseLength));

        sw::GameObject* cameraObject = sw::GameObject::Create("MainCamera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform()->SetPosition(glm::vec3(0.0f, 6.0f, -8.0f));
        camera_ = cameraObject->AddComponent<sw::Camera>();

        sw::GameObject* root = sw::Instantiate("Player");
        EXPECT_NE(root, nullptr);
        if (!root) return nullptr;
        Player* player = root->GetComponentInChildren<Player>();
        player->Initialize();
        LayStraightPath(player);
        return player;
    }

    // Fills the follower's lists with the straight course and puts it at the start (the
    // runner's Initialize reads a course from the stage loader, which these tests lack).
    static void LayStraightPath(Player* player) {
        ::WayPointMove* follower = player->WayPointMove.Get();
        follower->WayPointList.clear();
        follower->WayPointListL.clear();
        follower->WayPointListR.clear();
        for (float z = 0.0f; z <= kCourseLength - 20.0f; z += 10.0f) {
            follower->WayPointList.push_back(glm::vec3(0.0f, 0.0f, z));
            follower->WayPointListL.push_back(glm::vec3(-kHalfWidth, 0.0f, z));
            follower->WayPointListR.push_back(glm::vec3(kHalfWidth, 0.0f, z));
        }
        follower->ResetPosition(player->transform()->position());
    }

    // Sideways offset by one drag step of `viewportDx` of the screen width, applied over one
    // frame (at 60 frames per second a full-width drag moves the offset by SpeedX).
    void DragOnce(Player* player, float viewportDx) {
        const float w = static_cast<float>(camera_->pixelWidth);
        const float y = camera_->pixelHeight * 0.5f;
        player->SetDragStart(glm::vec3(w * 0.5f, y, 0.0f));
        player->SetDragUpdate(glm::vec3(w * (0.5f + viewportDx), y, 0.0f));
        Step();
        player->SetDragEnd(glm::vec3(w * (0.5f + viewportDx), y, 0.0f));
    }

    sw::Camera* camera_ = nullptr;
    // Template names in FoodType order.
    const std::vector<std::string> foodNames = sw::test::FoodNames();

private:
    sw::test::TempDir dir_{"sw-runner"};
    sw::test::LentStore store_{dir_ / sw::PreferenceStore::kFileName};
    sw::test::FreshAppData appData_;
    // Its default; tests change it.
    sw::test::Restore<bool> deadTrap_{DebugOptions::Current().EnableDeadTrap, true};
    sw::DesktopDevice device_;
    sw::ScopedPlatformService<sw::IDevice> deviceScope_;
    sw::HeadlessDebugPanel panel_;
    sw::ScopedPlatformService<sw::IDebugPanel> panelScope_;
    std::unique_ptr<sw::Engine> engine_;
};
