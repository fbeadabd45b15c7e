/*
 * Assembles a complete result panel out of bare objects, so that tests can drive it without a
 * scene or an authored prefab. The constructor first writes the model templates, then creates the
 * canvas, the camera, the panel and its children, storing each piece in the public field that
 * needs it. One engine step at the end lets the components start before a test body runs. Tests
 * then reach the pieces through raw pointers, which the fixture borrows and does not delete.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/results/ResultFoodList.h"
#include "game/results/ResultFoodListItem.h"
#include "game/results/ResultStar.h"
#include "game/results/UIResult.h"
#include "game/results/UIResult_DisplayObj.h"
#include "game/runner/FoodCatalogue.h"
#include "support/AssetFolder.h"

// A result panel built in code: three star entries, four speech bubbles, a food list of
// `rows` rows whose display models are empty templates named after their food kind, and a
// display list holding the star row (0.2 s) and every food row (0.4 s, 0.6 s, ...).
class ResultPanelFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // The default of 3 keeps the fixture usable with a plain TEST_F, which needs a default
    // constructor; a derived fixture can pass another number. With 0 rows the display list holds
    // just the star row.
    explicit ResultPanelFixture(int rows = 3) {
        // The file name, the name inside the JSON and the TemplateRef strings given to the food
        // list below are all built from the same "Model" plus index, so a change to one has to be
        // made in all three.
        for (int i = 0; i < FoodCatalogue::COUNT; ++i)
            assets.Write("prefabs/Model" + std::to_string(i) + ".json",
                         "{\"name\": \"Model" + std::to_string(i) + "\"}");

        sw::GameObject* canvas = sw::GameObject::Create("Canvas");
        canvas->AddComponent<sw::Canvas>();
        sw::GameObject* camera = sw::GameObject::Create("CameraUI");
        // The camera stands 1000 units off the plane z = 0, half of its far clip distance of 2000.
        camera->transform()->SetPosition({0.0f, 0.0f, -1000.0f});
        cameraUI = camera->AddComponent<sw::Camera>();
        cameraUI->orthographic = true;
        cameraUI->orthographicSize = 960.0f;
        cameraUI->farClipPlane = 2000.0f;

        sw::GameObject* panelObject = UiObject("Panel", canvas->transform());
        // Anchors at opposite corners stretch the panel with the canvas instead of pinning it to a
        // point.
        panelObject->GetComponent<sw::RectTransform>()->SetAnchorMin({0.0f, 0.0f});
        panelObject->GetComponent<sw::RectTransform>()->SetAnchorMax({1.0f, 1.0f});
        panel = panelObject->AddComponent<UIResult>();
        panel->CameraUI = cameraUI;
        sw::Transform* p = panelObject->transform();

        sw::GameObject* starRow = UiObject("Stars", p);
        stars = starRow->AddComponent<ResultStar>();
        for (int i = 0; i < 3; ++i)
            stars->StarList.emplace_back(
                UiObject("Star" + std::to_string(i + 1), starRow->transform()));
        panel->ResultStar = stars;

        panel->CompleteLogo = UiObject("CompleteLogo", p);
        panel->FailureLogo = UiObject("FailureLogo", p);
        panel->NameText = UiObject("Name", p)->AddComponent<sw::Text>();
        for (int i = 0; i < 4; ++i)
            panel->FukidashiList.emplace_back(UiObject("Bubble" + std::to_string(i), p));
        sw::GameObject* reward = UiObject("Reward", p);
        panel->RewardCoinContents = reward;
        panel->RewardCoinText =
            UiObject("RewardText", reward->transform())->AddComponent<sw::Text>();
        sw::GameObject* ad = UiObject("AdButton", p);
        panel->AdButton = ad;
        panel->AdPowText = UiObject("AdPowText", ad->transform())->AddComponent<sw::Text>();

        sw::GameObject* listObject = UiObject("FoodList", p);
        foodList = listObject->AddComponent<ResultFoodList>();
        foodList->ResultContents = panel;
        // Pushed in index order, so that entry i refers to Model i; a skipped or reordered entry
        // would shift the ones after it.
        for (int i = 0; i < FoodCatalogue::COUNT; ++i)
            foodList->FoodPrefabList.push_back(sw::TemplateRef{"Model" + std::to_string(i)});
        panel->ResultFoodList = foodList;

        display = UiObject("Display", p)->AddComponent<UIResult_DisplayObj>();
        panel->UIResult_DisplayObjs = display;
        // The star row goes in first, so food row i sits at entry i + 1 of the display list.
        display->UIResult_DisplayObjs.push_back({starRow, 0.2f, true});
        for (int i = 0; i < rows; ++i) {
            sw::GameObject* row = UiObject("Row" + std::to_string(i), listObject->transform());
            // Rows go downwards in steps of 150: the default three stand at y = 300, 150 and 0.
            row->GetComponent<sw::RectTransform>()->SetAnchoredPosition(
                {-200.0f, 300.0f - 150.0f * static_cast<float>(i)});
            auto* item = row->AddComponent<ResultFoodListItem>();
            item->FoodRoot =
                UiObject("FoodRoot", row->transform())->GetComponent<sw::RectTransform>();
            item->NumText = UiObject("Num", row->transform())->AddComponent<sw::Text>();
            foodList->ItemList.emplace_back(item);
            display->UIResult_DisplayObjs.push_back(
                {row, 0.4f + 0.2f * static_cast<float>(i), true});
        }
        // The first frame: the food list hides its rows as it starts.
        engine.Step(kFrame);
    }

    // Adds a RectTransform to the new object before returning it, which the callers above rely on
    // when they fetch that component without a null check.
    static sw::GameObject* UiObject(const std::string& name, sw::Transform* parent) {
        sw::GameObject* go = sw::GameObject::Create(name, parent);
        go->AddComponent<sw::RectTransform>();
        return go;
    }

    // The index is not checked, so i has to be below the number of rows the fixture was built
    // with.
    ResultFoodListItem* Row(size_t i) const { return foodList->ItemList[i].Get(); }
    bool Active(const sw::Ref<sw::GameObject>& go) const { return go.Get()->activeSelf(); }

    // Declared before the engine, so the folder exists before the engine is built and outlives it
    // when the members are destroyed in reverse order.
    sw::test::AssetFolder assets;
    sw::Engine engine;
    sw::Camera* cameraUI = nullptr;
    UIResult* panel = nullptr;
    ResultStar* stars = nullptr;
    ResultFoodList* foodList = nullptr;
    UIResult_DisplayObj* display = nullptr;
};
