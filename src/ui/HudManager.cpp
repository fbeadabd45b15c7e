#include "ui/HudManager.h"

#include <charconv>
#include <string_view>

#include "data/OptionSetting.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/GameEventManager.h"
#include "game/results/UIResult.h"
#include "game/stage/StageSceneManager.h"
#include "publisher/SdkController.h"
#include "services/EventContrl.h"

SW_REGISTER_COMPONENT(HudManager)

namespace {

// The number as the label shows it ("{0}"); the label is only touched when the text changes,
// so the per-frame level refresh costs no allocation.
void ShowNumber(const sw::Ref<sw::Text>& label, int value) {
    sw::Text* text = label.Get();
    if (!text) return;
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view digits(buffer, static_cast<size_t>(result.ptr - buffer));
    if (text->text() != digits) text->SetText(digits);
}

}  // namespace

void HudManager::Reflect(sw::Fields<HudManager>& f) {
    f.Field("MainCanvasGroup", &HudManager::MainCanvasGroup)
        .Field("SettingCanvasGroup", &HudManager::SettingCanvasGroup)
        .Field("PlayButton", &HudManager::PlayButton)
        .Field("NextButton", &HudManager::NextButton)
        .Field("ContinueButton", &HudManager::ContinueButton)
        .Field("ContinueButton_skin", &HudManager::ContinueButton_skin)
        .Field("AdButton", &HudManager::AdButton)
        .Field("TutorialInfo", &HudManager::TutorialInfo)
        .Field("ScoreText", &HudManager::ScoreText)
        .Field("LevelText", &HudManager::LevelText)
        .Field("CoinText", &HudManager::CoinText)
        .Field("LoadingInfo", &HudManager::LoadingInfo)
        .Field("GoalFaceTab", &HudManager::GoalFaceTab)
        .Field("SkinButton", &HudManager::SkinButton)
        .Field("MysteriousBreadRoot", &HudManager::MysteriousBreadRoot)
        .Field("ClaimBreadButton", &HudManager::ClaimBreadButton)
        .Field("ClaimBreadInfo", &HudManager::ClaimBreadInfo)
        .Field("ResultContents", &HudManager::ResultContents);
}

void HudManager::SetVisible(const sw::Ref<sw::GameObject>& object, bool visible) {
    if (sw::GameObject* go = object.Get()) go->SetActive(visible);
}

void HudManager::NotAvailable(const char* operation) {
    sw::Log::Warning(std::string("HudManager::") + operation + ": not available yet");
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
    const sw::Ref<HudManager> self(this);
    const auto bind = [&self](const sw::Ref<sw::GameObject>& object, void (HudManager::*entry)()) {
        sw::GameObject* go = object.Get();
        sw::Button* button = go ? go->GetComponent<sw::Button>() : nullptr;
        if (!button) return;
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
}

void HudManager::Start() {
    SetVisible(PlayButton, true);
    SetVisible(NextButton, false);
    SetVisible(ContinueButton, false);
    if (UIResult* panel = ResultContents.Get()) panel->Hide();
    SetVisible(LoadingInfo, false);
    EventContrl::Event("app_home_show");
}

void HudManager::Update() {
    const float alpha = OptionSetting::DisplayUI() ? 1.0f : 0.0f;
    if (sw::CanvasGroup* group = MainCanvasGroup.Get()) group->SetAlpha(alpha);
    if (sw::CanvasGroup* group = SettingCanvasGroup.Get()) group->SetAlpha(alpha);
    if (sw::GameObject* loading = LoadingInfo.Get()) {
        // Searched for only while unknown (the singleton's own search would log every frame).
        if (!m_stageSceneManager)
            m_stageSceneManager.Reset(sw::Scenes().FindObjectOfType<StageSceneManager>());
        const StageSceneManager* stages = m_stageSceneManager.Get();
        const bool show = stages && !stages->IsDone();
        if (loading->activeSelf() != show) loading->SetActive(show);
    }
}

// ---------------------------------------------------------------------------------------------
// Entry points

void HudManager::OnClickPlayButton() {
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
    SendEvent(GameEventType::NotificationClickClaimSkin);
}
void HudManager::OnClickCancelBreadButton() {
    SendEvent(GameEventType::NotificationClickCancelSkin);
}

// ---------------------------------------------------------------------------------------------
// Home screen and run

void HudManager::OpenPlayButton() {
    SetVisible(PlayButton, true);
    SdkController::OpenYsAdWhenRead(true, false);
    SdkController::showcAdBanner(true);
}

void HudManager::ClosePlayButton() {
    SetVisible(PlayButton, false);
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
}
void HudManager::UpdateCoin(int coin) {
    ShowNumber(CoinText, coin);
}

// ---------------------------------------------------------------------------------------------
// Result panel: every operation goes to the panel unchanged.

void HudManager::OpenResult() {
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
// Mysterious bonus: the gauge and the prize bread are not part of this build yet.

void HudManager::ShowMysteriousGauge() {
    NotAvailable("ShowMysteriousGauge");
}
void HudManager::HideMysteriousGauge() {}
void HudManager::OpenMysteriousGauge() {
    NotAvailable("OpenMysteriousGauge");
}
void HudManager::CloseMysteriousGauge() {}
void HudManager::SetMysteriousGauge(int) {
    NotAvailable("SetMysteriousGauge");
}
void HudManager::OpenMysteriousBread(const std::string&) {
    NotAvailable("OpenMysteriousBread");
}
void HudManager::CloseMysteriousBread() {}

void HudManager::ShowClaimBreadButton() {
    SetVisible(ClaimBreadButton, true);
    SetVisible(ContinueButton_skin, SdkController::adReady(AdType::Video, "dj_mfzs"));
}

void HudManager::HideClaimBreadButton() {
    SetVisible(ClaimBreadButton, false);
}

void HudManager::ShowClaimBreadInfo() {
    SetVisible(ClaimBreadInfo, true);
    SdkController::creatYsAD(true);
}

void HudManager::HideClaimBreadInfo() {
    SetVisible(ClaimBreadInfo, false);
    SdkController::creatYsAD(false);
}

void HudManager::HideMysteriousBinusContents() {
    HideMysteriousGauge();
    HideClaimBreadButton();
    HideClaimBreadInfo();
}

// ---------------------------------------------------------------------------------------------
// Roulette: not part of this build yet.

void HudManager::ShowRoulette(int) {
    NotAvailable("ShowRoulette");
}
void HudManager::HideRoulette() {}

// ---------------------------------------------------------------------------------------------
// Skin window: its pages are not part of this build yet; closing it is.

void HudManager::OpenSkinWindow() {
    NotAvailable("OpenSkinWindow");
}
void HudManager::HideSkinWindow() {}

void HudManager::OnNotificationCloseSkinWindow(GameEvent&) {
    HideSkinWindow();
    OpenSkinButton();
    OpenPlayButton();
    OpenTutorialInfo();
}

void HudManager::OnNotificationClickSkinTab(GameEvent&) {
    NotAvailable("OnNotificationClickSkinTab");
}
void HudManager::OnNotificationClickGoalTab(GameEvent&) {
    NotAvailable("OnNotificationClickGoalTab");
}
