/*
 * Fills the result panel's food rows from a list of kinds and counts. Open moves its list into
 * OpenOwned, whose coroutine passes it on to OpenCoroutine; that matches entries to rows by index
 * and lets each used row call back into CreateFood for its model. Rows start inactive and go back
 * to that state through Close or Hide.
 */
#include "game/results/ResultFoodList.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/results/ResultFoodListItem.h"
#include "game/results/UIResult.h"

SW_REGISTER_COMPONENT(ResultFoodList)

void ResultFoodList::Reflect(sw::Fields<ResultFoodList>& f) {
    f.Field("ItemList", &ResultFoodList::ItemList)
        .Field("FoodPrefabList", &ResultFoodList::FoodPrefabList)
        .Field("ResultContents", &ResultFoodList::ResultContents);
}

void ResultFoodList::Start() {
    for (const sw::Ref<ResultFoodListItem>& item : ItemList)
        if (ResultFoodListItem* row = item.Get()) row->gameObject()->SetActive(false);
}

sw::GameObject* ResultFoodList::CreateFood(FoodType type) {
    // A negative enum value turns into a huge index here, so the size check below rejects it too.
    const auto index = static_cast<size_t>(type);
    if (index >= FoodPrefabList.size() || !FoodPrefabList[index].IsSet()) {
        sw::Log::Error("ResultFoodList: no display model for " +
                       std::string(sw::EnumToString(type)));
        return nullptr;
    }
    return FoodPrefabList[index].Instantiate();
}

sw::Coroutine ResultFoodList::OpenCoroutine(
    std::span<const SandwichNaming::FoodCount> foodInfoList) {
    UIResult* panel = ResultContents.Get();
    for (size_t i = 0; i < ItemList.size(); ++i) {
        ResultFoodListItem* row = ItemList[i].Get();
        if (!row) continue;
        if (panel) panel->DisableMainObject(row->gameObject());
        // Switched off first, so a row without an entry ends up hidden; row->Open switches a used
        // one on again. With 5 rows and 3 entries, rows 3 and 4 stay off, and entries beyond the
        // last row are dropped.
        row->gameObject()->SetActive(false);
        if (i < foodInfoList.size()) {
            if (panel) panel->EnableMainObject(row->gameObject());
            row->Open(foodInfoList[i].FoodType, foodInfoList[i].Count, *this);
        }
    }
    co_await sw::WaitForNextFrame();
}

void ResultFoodList::Open(std::vector<SandwichNaming::FoodCount> foodInfoList,
                          std::span<const FoodType> /*foodList*/) {
    StartCoroutine(OpenOwned(std::move(foodInfoList)));
}

// The list is a by-value parameter, so it lives in this coroutine's frame and the span given to
// OpenCoroutine stays valid across its wait.
sw::Coroutine ResultFoodList::OpenOwned(std::vector<SandwichNaming::FoodCount> foodInfoList) {
    co_await OpenCoroutine(foodInfoList);
}

void ResultFoodList::Close() {
    for (const sw::Ref<ResultFoodListItem>& item : ItemList)
        if (ResultFoodListItem* row = item.Get()) row->Close();
}

void ResultFoodList::Hide() {
    for (const sw::Ref<ResultFoodListItem>& item : ItemList)
        if (ResultFoodListItem* row = item.Get()) row->Close();
}
