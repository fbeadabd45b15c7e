#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/coroutine/Coroutine.h"
#include "game/flow/BaseGameObject.h"
#include "game/flow/GameEvent.h"
#include "game/runner/FoodType.h"

namespace sw {
class CanvasGroup;
class GameObject;
class Text;
class Transform;
}  // namespace sw

// The main screen-space HUD of "Main": home-screen buttons, counters, the loading hint and
// the result panel, the roulette and the skin-window and mysterious-bonus displays. The game
// controller and the result and bonus sequences only call the operations below; button presses
// reach the controller through the callback lists.
//
// Operations whose display is missing from the scene log nothing and change nothing.
class AppReview;
class RouletteController;
class MysteriousGauge;
class SkinSelectWindow;
class StageSceneManager;
class UIResult;

class HudManager : public BaseGameObject {
    SW_COMPONENT(HudManager)
public:
    // --- authored ---
    sw::Ref<sw::CanvasGroup> MainCanvasGroup;
    sw::Ref<sw::CanvasGroup> SettingCanvasGroup;
    sw::Ref<sw::GameObject> PlayButton;
    // The agreement, privacy and contact lines of the home screen: up with the play button.
    sw::Ref<sw::GameObject> HomeLinks;
    // Asked to open each time the level shown changes; it opens on its configured level.
    sw::Ref<::AppReview> AppReview;
    sw::Ref<sw::GameObject> NextButton;
    sw::Ref<sw::GameObject> ContinueButton;
    sw::Ref<sw::GameObject> ContinueButton_skin;
    sw::Ref<sw::GameObject> AdButton;
    sw::Ref<sw::GameObject> TutorialInfo;
    // Plain text; the level and coin labels take rich text.
    sw::Ref<sw::Text> ScoreText;
    sw::Ref<sw::Text> LevelText;
    sw::Ref<sw::Text> CoinText;
    sw::Ref<sw::GameObject> LoadingInfo;
    sw::Ref<::MysteriousGauge> MysteriousGauge;
    sw::Ref<SkinSelectWindow> SkinPage;
    sw::Ref<SkinSelectWindow> GoalPage;
    sw::Ref<sw::GameObject> GoalFaceTab;
    sw::Ref<sw::GameObject> SkinButton;
    sw::Ref<sw::Transform> MysteriousBreadRoot;
    sw::Ref<sw::GameObject> ClaimBreadButton;
    sw::Ref<sw::GameObject> ClaimBreadInfo;
    sw::Ref<::RouletteController> RouletteController;
    // The result panel; the result operations below go to it unchanged.
    sw::Ref<UIResult> ResultContents;

    // Button presses, for the game controller. Invoking an empty list does nothing.
    sw::Event<> OnClickStartButtonEvent;
    sw::Event<> OnClickNextButtonEvent;
    sw::Event<> OnClickContinueButtonEvent;
    sw::Event<> OnClickAdSenseButtonEvent;
    sw::Event<bool> OnValueChangeSoundToggleEvent;
    sw::Event<bool> OnValueChangeVibrationToggleEvent;

    static void Reflect(sw::Fields<HudManager>& f);

    // --- button and toggle entry points ---
    void OnClickPlayButton();
    void OnClickNextButton();
    void OnClickContinueButton();
    void OnClickAdSenseButton();
    void OnValueChangeSoundToggle(bool value);
    void OnValueChangeVibrationToggle(bool value);
    void OnClickClaimBreadButton();
    void OnClickCancelBreadButton();

    // --- home screen and run ---
    void OpenPlayButton();
    void ClosePlayButton();
    void OpenTutorialInfo();
    void CloseTutorialInfo();
    void OpenSkinButton();
    void CloseSkinButton();
    void OpenNextButton();
    void CloseNextButton();
    void OpenContinueButton();
    void CloseContinueButton();
    void CloseAdButton();
    void UpdateScore(int score);
    void UpdateLevel(int level);
    void UpdateCoin(int coin);

    // --- result panel ---
    void OpenResult();
    void EnableMainObjects();
    void DisplayMainObjects();
    void HideMainObjects();
    void OpenCompleteLogo();
    void CloseCompleteLogo();
    void OpenFailureLogo();
    void CloseFailureLogo();
    void OpenStar(int num);
    void CloseStar();
    void HideStar();
    void OpenSandwichName(const std::string& name);
    void HideSandwichName();
    void ShowRewardCoin(int coin);
    void UpdateRewardCoin(int coin);
    void HideRewardCoin();
    void ShowRewardAdPow(int pow);
    void UpdateRewardAdPow(int pow);
    void HideRewardAdPow();
    // Ends when the panel's food list is filled; the caller keeps foodList alive till then.
    sw::Coroutine OpenResultFoodListCoroutine(std::span<const FoodType> foodList);
    void CloseResultFoodList();
    void HideResultFoodList();
    // `face` is the result face type's value.
    void OpenFukidahi(int face);
    void HideFukidahi();

    // --- mysterious bonus ---
    void ShowMysteriousGauge();
    void HideMysteriousGauge();
    void OpenMysteriousGauge();
    void CloseMysteriousGauge();
    void SetMysteriousGauge(int percent);
    void OpenMysteriousBread(const std::string& id);
    void CloseMysteriousBread();
    void ShowClaimBreadButton();
    void OpenClaimBreadButton() { ShowClaimBreadButton(); }
    void HideClaimBreadButton();
    void CloseClaimBreadButton() { HideClaimBreadButton(); }
    void ShowClaimBreadInfo();
    void OpenClaimBreadInfo() { ShowClaimBreadInfo(); }
    void HideClaimBreadInfo();
    void CloseClaimBreadInfo() { HideClaimBreadInfo(); }
    void HideMysteriousBinusContents();

    // --- roulette ---
    // Activates the roulette, then starts it with this reward.
    void ShowRoulette(int coin);
    void HideRoulette();

    // --- skin window ---
    void OpenSkinWindow();
    void HideSkinWindow();
    void OnNotificationCloseSkinWindow(GameEvent& ev);
    void OnNotificationClickSkinTab(GameEvent& ev);
    void OnNotificationClickGoalTab(GameEvent& ev);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Connects the buttons found on the authored objects to the entry points.
    void BindControls();
    static void SetVisible(const sw::Ref<sw::GameObject>& object, bool visible);
    template <typename T>
    static void SetVisible(const sw::Ref<T>& component, bool visible);

    sw::Ref<StageSceneManager> m_stageSceneManager;
    int m_shownLevel = 0;
};
