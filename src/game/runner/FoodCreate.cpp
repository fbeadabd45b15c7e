/*
 * Gathers the Food items below a good and a bad root into two lists, and switches one list on when
 * the matching gate message arrives. Awake builds the lists, so items added below the roots later
 * need another UpdateFoodList. Both messages go through Reveal, which shares one flag between
 * them: the first gate wins until Initialize clears it.
 */
#include "game/runner/FoodCreate.h"

#include "engine/content/MessageRegistry.h"
#include "engine/core/GameObject.h"
#include "game/runner/Food.h"

SW_REGISTER_COMPONENT(FoodCreate)
SW_REGISTER_MESSAGE(FoodCreate, CreateFoodGood)
SW_REGISTER_MESSAGE(FoodCreate, CreateFoodBad)

namespace {

void CollectFood(const sw::GameObject* root, std::vector<sw::Ref<Food>>& out) {
    out.clear();
    if (!root) return;
    for (Food* food : root->GetComponentsInChildren<Food>(true)) out.emplace_back(food);
}

// An empty list leaves the icon as it is.
void ShowFirstKind(SpriteList* icon, const std::vector<sw::Ref<Food>>& list) {
    if (!icon || list.empty()) return;
    if (const Food* first = list.front().Get()) icon->Index = static_cast<int32_t>(first->Type);
}

}  // namespace

void FoodCreate::Awake() {
    UpdateFoodList();
}

void FoodCreate::UpdateFoodList() {
    CollectFood(GoodFoodRoot.Get(), m_GoodFoodList);
    CollectFood(BadFoodRoot.Get(), m_BadFoodList);
    ShowFirstKind(GoodFoodIcon.Get(), m_GoodFoodList);
    ShowFirstKind(BadFoodIcon.Get(), m_BadFoodList);
}

void FoodCreate::CreateFoodGood() {
    Reveal(m_GoodFoodList, EventOnPassGoodGate);
}

void FoodCreate::CreateFoodBad() {
    Reveal(m_BadFoodList, EventOnPassBadGate);
}

void FoodCreate::Reveal(const std::vector<sw::Ref<Food>>& list,
                        const std::vector<sw::MessageBinding>& passed) {
    // Only the first gate of the pair passed in a run counts.
    if (m_bCreate) return;
    for (const sw::Ref<Food>& food : list)
        if (Food* f = food.Get()) f->gameObject()->SetActive(true);
    // IsCreated still answers false while these calls run, since the flag goes up after them.
    sw::MessageBinding::InvokeAll(passed, this);
    m_bCreate = true;
}

// Re-arms the pair for the next run. The revealed items are not hidden again here.
void FoodCreate::Initialize() {
    m_bCreate = false;
    sw::MessageBinding::InvokeAll(EventOnInitGate, this);
}
