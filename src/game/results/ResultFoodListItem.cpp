/*
 * Shows one food as a 3D model placed on the result panel's plane, with its count as text beside
 * it. Open asks the list for a new model, hangs it under FoodRoot, projects it through the panel's
 * UI camera and keeps it in m_Food. Close and the next Open both go through DestroyFood, so a row
 * holds one model at a time.
 */
#include "game/results/ResultFoodListItem.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "data/OptionSetting.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/results/ResultFoodList.h"
#include "game/results/UIResult.h"

SW_REGISTER_COMPONENT(ResultFoodListItem)

void ResultFoodListItem::Reflect(sw::Fields<ResultFoodListItem>& f) {
    f.Field("FoodRoot", &ResultFoodListItem::FoodRoot)
        .Field("NumText", &ResultFoodListItem::NumText);
}

namespace {

// Lays out the rectangles from `t` up, so its world position is this frame's.
void SyncLayout(sw::Transform* t) {
    for (; t; t = t->parent())
        if (const auto* rect = t->gameObject()->GetComponent<sw::RectTransform>())
            rect->ForceUpdate();
}

// Where `world` appears through `camera`, on the plane of `panel`; zero when the view
// does not meet that plane.
glm::vec3 OnPanelPlane(const sw::Camera* camera, const sw::RectTransform* panel,
                       const glm::vec3& world) {
    glm::vec3 point(0.0f);
    if (!camera || !panel) return point;
    const sw::Transform* plane = panel->transform();
    // Goes through screen space: the point is projected to the screen, then cast back onto the
    // panel's plane, so the model appears over its slot but lies in that plane.
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    if (!camera->ScreenPointToPlane(screen, plane->position(), plane->forward(), point))
        point = glm::vec3(0.0f);
    return point;
}

}  // namespace

void ResultFoodListItem::Open(FoodType foodType, int num, ResultFoodList& resultFoodList) {
    // Must come before m_Food is overwritten, or the previous model would stay in the scene with
    // nothing left to destroy it.
    DestroyFood();
    gameObject()->SetActive(true);

    sw::RectTransform* root = FoodRoot.Get();
    if (sw::GameObject* model = resultFoodList.CreateFood(foodType)) {
        if (root) {
            model->transform()->SetParent(root->transform(), true);
            // Has to run before FoodRoot's position is read below, which would otherwise be the
            // one from before this frame's layout.
            SyncLayout(root->transform());
        }
        const UIResult* panel = resultFoodList.ResultContents.Get();
        const glm::vec3 place = OnPanelPlane(
            panel ? panel->CameraUI.Get() : nullptr, panel ? panel->RectTransform() : nullptr,
            root ? root->transform()->position() : glm::vec3(0.0f));
        sw::Transform* t = model->transform();
        t->SetPosition(place);
        t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        t->SetLocalScale(glm::vec3(kModelScale));
        m_Food = model;
        // The model is built and kept even while UI display is off; it is just left inactive.
        model->SetActive(OptionSetting::DisplayUI());
    }

    // Written even when no model could be made, so the count still shows.
    if (sw::Text* text = NumText.Get()) text->SetText("x " + std::to_string(num));
}

void ResultFoodListItem::Close() {
    DestroyFood();
    if (sw::Text* text = NumText.Get()) text->SetText("");
    gameObject()->SetActive(false);
}

void ResultFoodListItem::Hide() {
    gameObject()->SetActive(false);
}

void ResultFoodListItem::DestroyFood() {
    if (sw::GameObject* food = m_Food.Get()) sw::Destroy(food);
    m_Food = nullptr;
}
