#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/runner/FoodType.h"

namespace sw {
class RectTransform;
class Text;
}  // namespace sw
class ResultFoodList;

// One row of the result food list: a small 3D model of the food and its count.
class ResultFoodListItem : public sw::Component {
    SW_COMPONENT(ResultFoodListItem)
public:
    // Display model's scale on the panel.
    static constexpr float kModelScale = 50.0f;

    // Where in the row the model is shown.
    sw::Ref<sw::RectTransform> FoodRoot;
    sw::Ref<sw::Text> NumText;

    static void Reflect(sw::Fields<ResultFoodListItem>& f);

    // Shows `num` of `foodType`, replacing the model shown before.
    void Open(FoodType foodType, int num, ResultFoodList& resultFoodList);
    // Destroys the model, empties the count and hides the row.
    void Close();
    // Hides the row; the model stays.
    void Hide();

    sw::GameObject* Food() const { return m_Food.Get(); }

private:
    void DestroyFood();

    sw::Ref<sw::GameObject> m_Food;
};
