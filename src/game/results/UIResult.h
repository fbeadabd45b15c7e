#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/coroutine/Coroutine.h"
#include "game/runner/FoodType.h"

namespace sw {
class Camera;
class GameObject;
class RectTransform;
class Text;
}  // namespace sw
class ResultFoodList;
class ResultStar;
class UIResult_DisplayObj;

// The result panel over the goal: stars, the sandwich name, the complete and failure
// logos, the eaten food, the taster's speech bubble, the coin reward and the button that
// multiplies it. It decides nothing: the result sequence calls it through the HUD.
class UIResult : public sw::Component {
    SW_COMPONENT(UIResult)
public:
    static constexpr float kCloseFoodListSeconds = 0.3f;

    // --- authored ---
    sw::Ref<::ResultStar> ResultStar;
    sw::Ref<sw::GameObject> CompleteLogo;
    sw::Ref<sw::GameObject> FailureLogo;
    sw::Ref<sw::Text> NameText;
    sw::Ref<::ResultFoodList> ResultFoodList;
    // One speech bubble per face result, indexed by ResultFace::ResultType.
    std::vector<sw::Ref<sw::GameObject>> FukidashiList;
    // Renders the panel; the food list places its 3D models through it.
    sw::Ref<sw::Camera> CameraUI;
    sw::Ref<UIResult_DisplayObj> UIResult_DisplayObjs;
    sw::Ref<sw::GameObject> RewardCoinContents;
    sw::Ref<sw::Text> RewardCoinText;
    sw::Ref<sw::GameObject> AdButton;
    sw::Ref<sw::Text> AdPowText;

    static void Reflect(sw::Fields<UIResult>& f);

    // The panel's own rectangle, looked up at creation.
    sw::RectTransform* RectTransform() const;

    void OpenResult();
    void Hide();
    void HideMainObjects();
    void DisplayMainObjects();
    void EnableMainObjectAll();
    void DisableMainObjectAll();
    void EnableMainObject(const sw::GameObject* obj);
    void DisableMainObject(const sw::GameObject* obj);

    // Does not show the star row's own object.
    void OpenStar(int starNum);
    void HideStar();
    void CloseStar() { HideStar(); }
    void OpenName(const std::string& name);
    void HideName();
    void CloseName() { HideName(); }
    void OpenFailureLogo();
    void HideFailureLogo();
    void CloseFailureLogo() { HideFailureLogo(); }
    void OpenCompleteLogo();
    void HideCompleteLogo();
    void CloseCompleteLogo() { HideCompleteLogo(); }

    // Counts `foodList` per kind and fills the food list; ends when the list's fill ends.
    // The caller keeps `foodList` alive until then.
    sw::Coroutine OpenFoodListCoroutine(std::span<const FoodType> foodList);
    // Shrinks the food list away, then closes its rows.
    void CloseFoodList();
    // Closes the rows at once.
    void HideFoodList();

    // `face` is a ResultFace::ResultType value; one outside the list hides every bubble.
    void OpenFukidahi(int face);
    void HideFukidahi();

    void ShowRewardCoin(int coin);
    void UpdateRewardCoin(int coin);
    void HideRewardCoin();
    void ShowRewardAdPow(int pow);
    void UpdateRewardAdPow(int pow);
    void HideRewardAdPow();

    void Awake() override;

private:
    sw::Ref<sw::RectTransform> m_RectTransform;
};
