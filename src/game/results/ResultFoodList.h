#pragma once

#include <span>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/coroutine/Coroutine.h"
#include "game/results/SandwichNaming.h"
#include "game/runner/FoodType.h"

namespace sw {
class GameObject;
}
class ResultFoodListItem;
class UIResult;

// The rows of eaten food on the result panel, most frequent first. Used rows take part in
// the panel's timed reveal; unused rows are left out of it.
class ResultFoodList : public sw::Component {
    SW_COMPONENT(ResultFoodList)
public:
    // Top to bottom; as many food kinds as can be listed.
    std::vector<sw::Ref<ResultFoodListItem>> ItemList;
    // Display model per FoodType value.
    std::vector<sw::TemplateRef> FoodPrefabList;
    sw::Ref<UIResult> ResultContents;

    static void Reflect(sw::Fields<ResultFoodList>& f);

    // A new display model of `type`; null (logged) without one.
    sw::GameObject* CreateFood(FoodType type);
    // Fills row i from entry i, then waits one frame. The caller keeps the list alive until
    // the sequence ends.
    sw::Coroutine OpenCoroutine(std::span<const SandwichNaming::FoodCount> foodInfoList);
    // Starts OpenCoroutine without waiting; `foodList` is not used.
    void Open(std::vector<SandwichNaming::FoodCount> foodInfoList,
              std::span<const FoodType> foodList);
    void Close();
    void Hide();

    void Start() override;

private:
    sw::Coroutine OpenOwned(std::vector<SandwichNaming::FoodCount> foodInfoList);
};
