#pragma once

#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/MessageBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/flow/IBaseGameObject.h"
#include "ui/SpriteList.h"

namespace sw {
class GameObject;
}
class Food;

// The food behind a pair of gates: passing the good gate reveals the items below
// GoodFoodRoot, passing the bad gate those below BadFoodRoot; only the first gate passed in
// a run counts.
class FoodCreate : public sw::Component, public IBaseGameObject {
    SW_COMPONENT(FoodCreate)
public:
    sw::Ref<sw::GameObject> GoodFoodRoot;
    sw::Ref<sw::GameObject> BadFoodRoot;
    // Authored calls made when the good or the bad gate is passed, and when the pair is
    // re-initialised (the background changer's operations, for one).
    std::vector<sw::MessageBinding> EventOnPassGoodGate;
    std::vector<sw::MessageBinding> EventOnPassBadGate;
    std::vector<sw::MessageBinding> EventOnInitGate;
    // Optional: the icons on the gates, set to the kind each gate gives.
    sw::Ref<SpriteList> GoodFoodIcon;
    sw::Ref<SpriteList> BadFoodIcon;

    // The gates' triggers reach these two by name ("CreateFoodGood", "CreateFoodBad").
    // Rebuilds both lists from the items below the roots (inactive ones included), and shows
    // the kind of each list's first item on its gate's icon.
    void UpdateFoodList();
    void CreateFoodGood();
    void CreateFoodBad();
    void Initialize() override;

    const std::vector<sw::Ref<Food>>& GoodFoodList() const { return m_GoodFoodList; }
    const std::vector<sw::Ref<Food>>& BadFoodList() const { return m_BadFoodList; }
    bool IsCreated() const { return m_bCreate; }

    void Awake() override;

    static void Reflect(sw::Fields<FoodCreate>& f) {
        f.Field("GoodFoodRoot", &FoodCreate::GoodFoodRoot)
            .Field("BadFoodRoot", &FoodCreate::BadFoodRoot)
            .Field("EventOnPassGoodGate", &FoodCreate::EventOnPassGoodGate)
            .Field("EventOnPassBadGate", &FoodCreate::EventOnPassBadGate)
            .Field("EventOnInitGate", &FoodCreate::EventOnInitGate)
            .Field("GoodFoodIcon", &FoodCreate::GoodFoodIcon)
            .Field("BadFoodIcon", &FoodCreate::BadFoodIcon);
    }

private:
    void Reveal(const std::vector<sw::Ref<Food>>& list,
                const std::vector<sw::MessageBinding>& passed);

    std::vector<sw::Ref<Food>> m_GoodFoodList;
    std::vector<sw::Ref<Food>> m_BadFoodList;
    bool m_bCreate = false;
};
