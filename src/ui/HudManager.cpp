/*
 * Runs the game's on-screen interface by showing and hiding authored objects, animating the bonus
 * gauge and prize bread, and passing result operations on to a panel. Awake connects the buttons
 * to entry methods, which mostly just announce the click through an event; the reaction comes back
 * as calls to the open, close and update methods. Skin window notifications return to handlers
 * here that switch pages or restore the home screen. References are checked before use, so an
 * object that is not set turns its part of a call into nothing.
 */
#include "ui/HudManager.h"

#include <charconv>
#include <string_view>

#include "data/OptionSetting.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/GameEventManager.h"
#include "game/flow/MysteriousGauge.h"
#include "game/results/RouletteController.h"
#include "game/results/UIResult.h"
#include "game/skins/BreadSkinSetting.h"
#include "game/skins/SkinPage.h"
#include "game/skins/SkinSelectWindow.h"
#include "game/stage/StageSceneManager.h"
#include "publisher/SdkController.h"
#include "services/AppReview.h"
#include "services/EventContrl.h"
#include "util/GameObjectExtensions.h"

SW_REGISTER_COMPONENT(HudManager)

namespace {

// Pop-in and pop-out of the gauge and the prize bread, seconds.
constexpr float kPopSeconds = 0.2f;
// The prize bread: the upper slice just above the lower one, both shown twice their size.
constexpr glm::vec3 kPrizeTopOffset{0.0f, 0.02f, 0.0f};
constexpr float kPrizeBreadScale = 2.0f;

// The number as the label shows it ("{0}"); the label is only touched when the text changes,
// so the per-frame level refresh costs no allocation.
void ShowNumber(const sw::Ref<sw::Text>& label, int value) {
    sw::Text* text = label.Get();
    if (!text) return;
    // The longest int, "-2147483648", takes 11 characters, so the conversion cannot run out of
    // room and its error code needs no check. to_chars writes no terminator, hence the view built
    // from a length.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view digits(buffer, static_cast<size_t>(result.ptr - buffer));
    if (text->text() != digits) text->SetText(digits);
}

}  // namespace

// Runtime state such as m_shownLevel and m_stageSceneManager is left out of the list; it is worked
// out while the game runs.
void HudManager::Reflect(sw::Fields<HudManager>& f) {
    f.Field("MainCanvasGroup", &HudManager::MainCanvasGroup)
        .Field("SettingCanvasGroup", &HudManager::SettingCanvasGroup)
        .Field("PlayButton", &HudManager::PlayButton)
        .Field("HomeLinks", &HudManager::HomeLinks)
        .Field("AppReview", &HudManager::AppReview)
        .Field("NextButton", &HudManager::NextButton)
        .Field("ContinueButton", &HudManager::ContinueButton)
        .Field("ContinueButton_skin", &HudManager::ContinueButton_skin)
        .Field("AdButton", &HudManager::AdButton)
        .Field("TutorialInfo", &HudManager::TutorialInfo)
        .Field("ScoreText", &HudManager::ScoreText)
        .Field("LevelText", &HudManager::LevelText)
        .Field("CoinText", &HudManager::CoinText)
        .Field("LoadingInfo", &HudManager::LoadingInfo)
        .Field("MysteriousGauge", &HudManager::MysteriousGauge)
        .Field("SkinPage", &HudManager::SkinPage)
        .Field("GoalPage", &HudManager::GoalPage)
        .Field("GoalFaceTab", &HudManager::GoalFaceTab)
        .Field("SkinButton", &HudManager::SkinButton)
        .Field("MysteriousBreadRoot", &HudManager::MysteriousBreadRoot)
        .Field("ClaimBreadButton", &HudManager::ClaimBreadButton)
        .Field("ClaimBreadInfo", &HudManager::ClaimBreadInfo)
        .Field("RouletteController", &HudManager::RouletteController)
        .Field("ResultContents", &HudManager::ResultContents);
}

void HudManager::SetVisible(const sw::Ref<sw::GameObject>& object, bool visible) {
    if (sw::GameObject* go = object.Get()) go->SetActive(visible);
}

// Switches the component's whole object, not just the component, so everything else on that object
// and below it goes with it.
template <typename T>
void HudManager::SetVisible(const sw::Ref<T>& component, bool visible) {
    if (T* c = component.Get()) c->gameObject()->SetActive(visible);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void HudManager::Awake() {
    BaseGameObject::Awake();
    AppendEventHandle(GameEventType::NotificationCloseSkinWindow,
                      GameEventHandle::Of(this, &HudManager::OnNotificationCloseSkinWindow));
    AppendEventHandle(GameEventType::NotificationClickSkinTab,
                      GameEventHandle::Of(this, &HudManager::OnNotificationClickSkinTab));
    AppendEventHandle(GameEventType::NotificationClickGoalTab,
                      GameEventHandle::Of(this, &HudManager::OnNotificationClickGoalTab));
    BindControls();
}

void HudManager::BindControls() {
    // The click handlers hold this reference instead of a bare pointer, so a click that arrives
    // after the HUD is destroyed finds null and does nothing.
    const sw::Ref<HudManager> self(this);
    const auto bind = [&self](const sw::Ref<sw::GameObject>& object, void (HudManager::*entry)()) {
        sw::GameObject* go = object.Get();
        sw::Button* button = go ? go->GetComponent<sw::Button>() : nullptr;
        // A control that is not set, or has no Button on its own object, stays unbound without
        // stopping the others.
        if (!button) return;
        // Each call adds another listener, so BindControls must run once per HUD; a second run
        // would fire every click twice.
        button->onClick.Add([self, entry] {
            if (HudManager* hud = self.Get()) (hud->*entry)();
        });
    };
    bind(PlayButton, &HudManager::OnClickPlayButton);
    bind(NextButton, &HudManager::OnClickNextButton);
    bind(ContinueButton, &HudManager::OnClickContinueButton);
    bind(AdButton, &HudManager::OnClickAdSenseButton);
    bind(SkinButton, &HudManager::OpenSkinWindow);
    bind(ClaimBreadButton, &HudManager::OnClickClaimBreadButton);
    // Despite the similar name, this button declines the prize bread; ContinueButton raises its
    // own separate event.
    bind(ContinueButton_skin, &HudManager::OnClickCancelBreadButton);
}

void HudManager::Start() {
    // Puts the screen into its home state regardless of which of these objects the scene was saved
    // with visible.
    SetVisible(PlayButton, true);
    SetVisible(HomeLinks, true);
    SetVisible(NextButton, false);
    SetVisible(ContinueButton, false);
    HideMysteriousGauge();
    if (UIResult* panel = ResultContents.Get()) panel->Hide();
    SetVisible(LoadingInfo, false);
    EventContrl::Event("app_home_show");
}

void HudManager::Update() {
    // Hiding the interface only makes the groups transparent. Their objects stay active, so the
    // show and hide state kept by the other methods survives switching the display off and on.
    const float alpha = OptionSetting::DisplayUI() ? 1.0f : 0.0f;
    if (sw::CanvasGroup* group = MainCanvasGroup.Get()) group->SetAlpha(alpha);
    if (sw::CanvasGroup* group = SettingCanvasGroup.Get()) group->SetAlpha(alpha);
    if (sw::GameObject* loading = LoadingInfo.Get()) {
        // Searched for only while unknown (the singleton's own search would log every frame).
        if (!m_stageSceneManager)
            m_stageSceneManager.Reset(sw::Scenes().FindObjectOfType<StageSceneManager>());
        const StageSceneManager* stages = m_stageSceneManager.Get();
        // Without a stage manager there is nothing to wait for, so the loading notice is hidden
        // rather than left on.
        const bool show = stages && !stages->IsDone();
        // SetActive is called only on a change, not every frame.
        if (loading->activeSelf() != show) loading->SetActive(show);
    }
}

// ---------------------------------------------------------------------------------------------
// Entry points

void HudManager::OnClickPlayButton() {
    // The click methods change nothing on screen themselves; whoever listens decides what follows
    // and calls back to open or close controls.
    OnClickStartButtonEvent.Invoke();
}
void HudManager::OnClickNextButton() {
    OnClickNextButtonEvent.Invoke();
}
void HudManager::OnClickContinueButton() {
    OnClickContinueButtonEvent.Invoke();
}
void HudManager::OnClickAdSenseButton() {
    OnClickAdSenseButtonEvent.Invoke();
}
void HudManager::OnValueChangeSoundToggle(bool value) {
    OnValueChangeSoundToggleEvent.Invoke(value);
}
void HudManager::OnValueChangeVibrationToggle(bool value) {
    OnValueChangeVibrationToggleEvent.Invoke(value);
}
void HudManager::OnClickClaimBreadButton() {
    // The two prize bread answers go out as game events rather than through an event member of the
    // HUD, so their receivers need no reference to it.
    SendEvent(GameEventType::NotificationClickClaimSkin);
}
void HudManager::OnClickCancelBreadButton() {
    SendEvent(GameEventType::NotificationClickCancelSkin);
}

// ---------------------------------------------------------------------------------------------
// Home screen and run

void HudManager::OpenPlayButton() {
    SetVisible(PlayButton, true);
    SetVisible(HomeLinks, true);
    SdkController::OpenYsAdWhenRead(true, false);
    // The banner is asked for on each return to the home screen; ClosePlayButton leaves it as it
    // is.
    SdkController::showcAdBanner(true);
}

void HudManager::ClosePlayButton() {
    SetVisible(PlayButton, false);
    SetVisible(HomeLinks, false);
    SdkController::OpenYsAdWhenRead(false, false);
}

void HudManager::OpenTutorialInfo() {
    SetVisible(TutorialInfo, true);
}
void HudManager::CloseTutorialInfo() {
    SetVisible(TutorialInfo, false);
}
void HudManager::OpenSkinButton() {
    SetVisible(SkinButton, true);
}
void HudManager::CloseSkinButton() {
    SetVisible(SkinButton, false);
}
void HudManager::OpenNextButton() {
    SetVisible(NextButton, true);
}
void HudManager::CloseNextButton() {
    SetVisible(NextButton, false);
}

void HudManager::OpenContinueButton() {
    SetVisible(ContinueButton, true);
    SdkController::creatYsAD(true);
    // OpenResult sends the same event with "final" as "0", so this value is what tells the two
    // screens apart in the reports.
    EventContrl::Event("self_ingame", {{"final", "1"}});
}

void HudManager::CloseContinueButton() {
    SetVisible(ContinueButton, false);
    SdkController::creatYsAD(false);
}

void HudManager::CloseAdButton() {
    SetVisible(AdButton, false);
}
void HudManager::UpdateScore(int score) {
    ShowNumber(ScoreText, score);
}
void HudManager::UpdateLevel(int level) {
    ShowNumber(LevelText, level);
    // Once per level reached, not on every refresh of the same one.
    if (level == m_shownLevel) return;
    // Remembered before the review call, so a nested UpdateLevel with the same level returns
    // early. Levels 3, 3, 4 ask for a review at the first 3 and at 4. The level counts as shown
    // even when no AppReview is set.
    m_shownLevel = level;
    // The member AppReview hides the class of the same name inside this class, so the type needs
    // the leading "::". The gauge and roulette types below need it for the same reason.
    if (::AppReview* review = AppReview.Get()) review->ShowAppReview(level);
}
void HudManager::UpdateCoin(int coin) {
    ShowNumber(CoinText, coin);
}

// ---------------------------------------------------------------------------------------------
// Result panel: every operation goes to the panel unchanged.

void HudManager::OpenResult() {
    // Only the panel call depends on the panel; the advertisement call and the event go out
    // without one too.
    if (UIResult* panel = ResultContents.Get()) panel->OpenResult();
    SdkController::creatYsAD(true);
    EventContrl::Event("self_ingame", {{"final", "0"}});
}
void HudManager::EnableMainObjects() {
    if (UIResult* panel = ResultContents.Get()) panel->EnableMainObjectAll();
}
void HudManager::DisplayMainObjects() {
    if (UIResult* panel = ResultContents.Get()) panel->DisplayMainObjects();
}
void HudManager::HideMainObjects() {
    if (UIResult* panel = ResultContents.Get()) panel->HideMainObjects();
}
void HudManager::OpenCompleteLogo() {
    if (UIResult* panel = ResultContents.Get()) panel->OpenCompleteLogo();
}
void HudManager::CloseCompleteLogo() {
    if (UIResult* panel = ResultContents.Get()) panel->CloseCompleteLogo();
}
void HudManager::OpenFailureLogo() {
    if (UIResult* panel = ResultContents.Get()) panel->OpenFailureLogo();
}
void HudManager::CloseFailureLogo() {
    if (UIResult* panel = ResultContents.Get()) panel->CloseFailureLogo();
}
void HudManager::OpenStar(int num) {
    if (UIResult* panel = ResultContents.Get()) panel->OpenStar(num);
}
void HudManager::CloseStar() {
    if (UIResult* panel = ResultContents.Get()) panel->CloseStar();
}
void HudManager::HideStar() {
    if (UIResult* panel = ResultContents.Get()) panel->HideStar();
}
void HudManager::OpenSandwichName(const std::string& name) {
    if (UIResult* panel = ResultContents.Get()) panel->OpenName(name);
}
void HudManager::HideSandwichName() {
    if (UIResult* panel = ResultContents.Get()) panel->HideName();
}
void HudManager::ShowRewardCoin(int coin) {
    if (UIResult* panel = ResultContents.Get()) panel->ShowRewardCoin(coin);
}
void HudManager::UpdateRewardCoin(int coin) {
    if (UIResult* panel = ResultContents.Get()) panel->UpdateRewardCoin(coin);
}
void HudManager::HideRewardCoin() {
    if (UIResult* panel = ResultContents.Get()) panel->HideRewardCoin();
}
void HudManager::ShowRewardAdPow(int pow) {
    if (UIResult* panel = ResultContents.Get()) panel->ShowRewardAdPow(pow);
}
void HudManager::UpdateRewardAdPow(int pow) {
    if (UIResult* panel = ResultContents.Get()) panel->UpdateRewardAdPow(pow);
}
void HudManager::HideRewardAdPow() {
    if (UIResult* panel = ResultContents.Get()) panel->HideRewardAdPow();
}

// The span is a view, not a copy: the caller must keep the food list alive and unchanged until
// this coroutine has finished. Without a panel it completes without waiting.
sw::Coroutine HudManager::OpenResultFoodListCoroutine(std::span<const FoodType> foodList) {
    if (UIResult* panel = ResultContents.Get()) co_await panel->OpenFoodListCoroutine(foodList);
}

void HudManager::CloseResultFoodList() {
    if (UIResult* panel = ResultContents.Get()) panel->CloseFoodList();
}
void HudManager::HideResultFoodList() {
    if (UIResult* panel = ResultContents.Get()) panel->HideFoodList();
}
void HudManager::OpenFukidahi(int face) {
    if (UIResult* panel = ResultContents.Get()) panel->OpenFukidahi(face);
}
void HudManager::HideFukidahi() {
    if (UIResult* panel = ResultContents.Get()) panel->HideFukidahi();
}

// ---------------------------------------------------------------------------------------------
// Mysterious bonus

void HudManager::ShowMysteriousGauge() {
    SetVisible(MysteriousGauge, true);
}

void HudManager::HideMysteriousGauge() {
    SetVisible(MysteriousGauge, false);
}

void HudManager::OpenMysteriousGauge() {
    ::MysteriousGauge* gauge = MysteriousGauge.Get();
    if (!gauge) return;
    // The object is activated before it is scaled, because an earlier close leaves it inactive.
    ShowMysteriousGauge();
    sw::Transform* t = gauge->transform();
    // A pop-out still running would compete for the scale and, on completing, hide the gauge that
    // was just opened.
    sw::Tweens::KillTarget(t);
    t->SetLocalScale(glm::vec3(0.0f));
    // OutBack swings slightly past full size before settling at 1, which gives the pop.
    sw::Tweens::Scale(t, 1.0f, kPopSeconds).SetEase(sw::Ease::OutBack);
}

void HudManager::CloseMysteriousGauge() {
    ::MysteriousGauge* gauge = MysteriousGauge.Get();
    if (!gauge) return;
    sw::Transform* t = gauge->transform();
    // Stops a pop-in that is still running. The scale is not reset, so a gauge closed halfway
    // through opening shrinks from the size it has reached.
    sw::Tweens::KillTarget(t);
    const sw::Ref<HudManager> self(this);
    // Hiding waits for the end of the shrink; deactivating the object now would cut the animation
    // off. The HUD may be gone by then, hence the reference check.
    sw::Tweens::Scale(t, 0.0f, kPopSeconds).OnComplete([self] {
        if (HudManager* hud = self.Get()) hud->HideMysteriousGauge();
    });
}

void HudManager::SetMysteriousGauge(int percent) {
    if (::MysteriousGauge* gauge = MysteriousGauge.Get()) gauge->SetPercentValue(percent);
}

// Shows the bread of one skin. The id may also name a pack, in which case one of the pack's skins
// is drawn at random, so repeated calls with the same id can show different breads.
void HudManager::OpenMysteriousBread(const std::string& skinId) {
    sw::Transform* root = MysteriousBreadRoot.Get();
    if (!root) return;
    // Cleared before the id is looked up, so a failed lookup leaves an empty root rather than the
    // previous prize.
    GameObjectExtensions::DestroyChild(root->gameObject(), true);
    const BreadSkinSetting* setting = BreadSkinSetting::Instance();
    std::string id = skinId;
    if (SkinPage::IsPackId(id)) {
        const BreadSkinPackSet* pack = setting ? setting->GetBreadSkinPackSet(id) : nullptr;
        // An empty pack is refused along with an unknown one because the draw below needs at least
        // one entry to index.
        if (!pack || pack->SkinList.empty()) {
            sw::Log::Error("HudManager: unknown or empty bread skin pack \"" + id + "\"");
            return;
        }
        // The size is passed as the upper bound, which relies on Range leaving it out: a pack of 3
        // must give 0, 1 or 2.
        id = pack->SkinList[static_cast<size_t>(
            sw::Random::Range(0, static_cast<int>(pack->SkinList.size())))];
    }
    const BreadSkin* skin = setting ? setting->GetBreadSkin(id) : nullptr;
    // Missing settings also end here, since the lookup above then yields null.
    if (!skin) {
        sw::Log::Error("HudManager: no bread skin \"" + id + "\" to show");
        return;
    }
    // Shown, not played with: the slices' colliders stay out of the physics world.
    const auto displayOnly = [](sw::GameObject* bread) {
        for (sw::BoxCollider* box : bread->GetComponentsInChildren<sw::BoxCollider>(true))
            box->SetEnabled(false);
    };
    // The slices are created under the root so that they scale with it and are removed by clearing
    // its children. If one prefab yields nothing, the other slice is still shown.
    if (sw::GameObject* top = skin->TopBreadPrefab.Instantiate(root)) {
        sw::Transform* t = top->transform();
        t->SetLocalPosition(glm::vec3(0.0f));
        // glm takes w first, so this is the identity rotation and drops any turn authored in the
        // prefab.
        t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        t->SetLocalPosition(kPrizeTopOffset);
        // Multiplies the prefab's own scale instead of replacing it: an authored 1.5 becomes 3.
        t->SetLocalScale(t->localScale() * kPrizeBreadScale);
        displayOnly(top);
    }
    if (sw::GameObject* bottom = skin->BottomBreadPrefab.Instantiate(root)) {
        // With a collider height of 0.1 the slice lands at y = -0.02 - 2 * 0.1 = -0.22. A slice
        // without a box collider keeps its prefab position.
        sw::Transform* t = bottom->transform();
        // The last collider decides: the lower slice hangs its own height twice below the gap.
        for (const sw::BoxCollider* box : bottom->GetComponentsInChildren<sw::BoxCollider>(true))
            t->SetLocalPosition(glm::vec3(0.0f, -kPrizeTopOffset.y - 2.0f * box->size().y, 0.0f));
        t->SetLocalScale(t->localScale() * kPrizeBreadScale);
        displayOnly(bottom);
    }
    sw::Tweens::KillTarget(root);
    // The root is set to zero at once, so the new slices stay unseen during the delay. That delay
    // equals the gauge's pop-out time: when both start together, the gauge is gone at 0.2 seconds
    // and the bread is full size at 0.4.
    root->SetLocalScale(glm::vec3(0.0f));
    sw::Tweens::Scale(root, 1.0f, kPopSeconds).SetDelay(kPopSeconds);
}

void HudManager::CloseMysteriousBread() {
    sw::Transform* root = MysteriousBreadRoot.Get();
    if (!root) return;
    // Also cancels a pop-in still waiting out its delay, which would otherwise grow the bread back
    // after it was closed.
    sw::Tweens::KillTarget(root);
    // The callback needs only the root, so it refers to that and not to the HUD; the slices are
    // cleared even if the HUD is destroyed first.
    const sw::Ref<sw::Transform> rootRef(root);
    // The slices are destroyed only when the shrink ends. OpenMysteriousBread kills tweens on the
    // root, which keeps this callback from removing a newly opened bread.
    sw::Tweens::Scale(root, 0.0f, kPopSeconds).OnComplete([rootRef] {
        if (sw::Transform* r = rootRef.Get())
            GameObjectExtensions::DestroyChild(r->gameObject(), true);
    });
}

void HudManager::ShowClaimBreadButton() {
    SetVisible(ClaimBreadButton, true);
    // The way out of the offer stays even when no video can be shown: without it a player
    // whose claim cannot succeed would wait on the offer for ever.
    SetVisible(ContinueButton_skin, true);
}

void HudManager::HideClaimBreadButton() {
    // ContinueButton_skin, shown together with this button, is left as it is.
    SetVisible(ClaimBreadButton, false);
}

void HudManager::ShowClaimBreadInfo() {
    SetVisible(ClaimBreadInfo, true);
    // Showing and hiding the info also switches the advertisement, so use this pair rather than
    // toggling the object directly.
    SdkController::creatYsAD(true);
}

void HudManager::HideClaimBreadInfo() {
    SetVisible(ClaimBreadInfo, false);
    SdkController::creatYsAD(false);
}

void HudManager::HideMysteriousBinusContents() {
    // Removes the gauge at once, without the pop-out of CloseMysteriousGauge. The prize bread is
    // not touched; CloseMysteriousBread takes care of that.
    HideMysteriousGauge();
    HideClaimBreadButton();
    // Passes through the method that also calls creatYsAD(false), so that call is made even when
    // the info was not showing.
    HideClaimBreadInfo();
}

// ---------------------------------------------------------------------------------------------
// Roulette

void HudManager::ShowRoulette(int coin) {
    ::RouletteController* roulette = RouletteController.Get();
    if (!roulette) return;
    // Activated first, so the amount reaches a controller whose object is already active.
    roulette->gameObject()->SetActive(true);
    roulette->SetBaseCoin(coin);
}

void HudManager::HideRoulette() {
    if (::RouletteController* roulette = RouletteController.Get())
        roulette->gameObject()->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Skin window

void HudManager::OpenSkinWindow() {
    // The window starts on the skin page whichever tab was used last. Open gets true here and
    // false on a tab change; keep the two apart when adding callers.
    SetVisible(SkinPage, true);
    SetVisible(GoalPage, false);
    if (SkinSelectWindow* page = SkinPage.Get()) page->Open(true);
    // Decided anew at each opening, so a changed option shows the next time the window is opened.
    SetVisible(GoalFaceTab, OptionSetting::EnableGoalFaceSkin());
    // These three home controls are the ones OnNotificationCloseSkinWindow brings back; a control
    // added to one list belongs in the other too.
    CloseSkinButton();
    ClosePlayButton();
    CloseTutorialInfo();
}

void HudManager::HideSkinWindow() {
    // Both pages are deactivated directly, so it does not matter which tab was showing, and their
    // Close is not called.
    SetVisible(SkinPage, false);
    SetVisible(GoalPage, false);
}

void HudManager::OnNotificationCloseSkinWindow(GameEvent&) {
    HideSkinWindow();
    OpenSkinButton();
    // Goes through OpenPlayButton rather than showing the button alone, so the home links and the
    // home screen's advertisements return with it.
    OpenPlayButton();
    OpenTutorialInfo();
}

void HudManager::OnNotificationClickSkinTab(GameEvent&) {
    // Changing tabs is left to the pages' own Open and Close, and the home controls stay put away
    // because the window itself remains open.
    if (SkinSelectWindow* page = SkinPage.Get()) page->Open(false);
    if (SkinSelectWindow* page = GoalPage.Get()) page->Close(false);
}

void HudManager::OnNotificationClickGoalTab(GameEvent&) {
    // The mirror of the skin tab: the skin page closes before the goal page opens.
    if (SkinSelectWindow* page = SkinPage.Get()) page->Close(false);
    if (SkinSelectWindow* page = GoalPage.Get()) page->Open(false);
}
