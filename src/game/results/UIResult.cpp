/*
 * Switches the parts of the result panel on and off and fills in their texts. Most methods are one
 * step on one authored reference and do nothing when it is unset, so a panel lacking some parts
 * still works. The timed reveal of the main objects is passed on to UIResult_DisplayObj, and the
 * food list is grouped with SandwichNaming before it is shown. The caller supplies the order of
 * the steps.
 */
#include "game/results/UIResult.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/results/ResultFoodList.h"
#include "game/results/ResultStar.h"
#include "game/results/SandwichNaming.h"
#include "game/results/UIResult_DisplayObj.h"

SW_REGISTER_COMPONENT(UIResult)

void UIResult::Reflect(sw::Fields<UIResult>& f) {
    f.Field("ResultStar", &UIResult::ResultStar)
        .Field("CompleteLogo", &UIResult::CompleteLogo)
        .Field("FailureLogo", &UIResult::FailureLogo)
        .Field("NameText", &UIResult::NameText)
        .Field("ResultFoodList", &UIResult::ResultFoodList)
        .Field("FukidashiList", &UIResult::FukidashiList)
        .Field("CameraUI", &UIResult::CameraUI)
        .Field("UIResult_DisplayObjs", &UIResult::UIResult_DisplayObjs)
        .Field("RewardCoinContents", &UIResult::RewardCoinContents)
        .Field("RewardCoinText", &UIResult::RewardCoinText)
        .Field("AdButton", &UIResult::AdButton)
        .Field("AdPowText", &UIResult::AdPowText);
}

namespace {

void SetActive(const sw::Ref<sw::GameObject>& object, bool active) {
    if (sw::GameObject* go = object.Get()) go->SetActive(active);
}

// Switches the object that carries the component, not the component's own enabled flag, so
// whatever else sits on that object goes with it.
template <typename T>
void SetActiveOf(const sw::Ref<T>& component, bool active) {
    if (T* c = component.Get()) c->gameObject()->SetActive(active);
}

}  // namespace

sw::RectTransform* UIResult::RectTransform() const {
    return m_RectTransform.Get();
}

void UIResult::Awake() {
    m_RectTransform = gameObject()->GetComponent<sw::RectTransform>();
}

void UIResult::OpenResult() {
    gameObject()->SetActive(true);
}

// Covers the timed objects, logos, name and stars. The food list, speech bubbles, coin reward and
// ad button have their own hide calls, and the panel's own object stays active.
void UIResult::Hide() {
    HideMainObjects();
    HideFailureLogo();
    HideCompleteLogo();
    HideName();
    HideStar();
}

void UIResult::HideMainObjects() {
    if (UIResult_DisplayObj* list = UIResult_DisplayObjs.Get()) list->HideObject();
}

void UIResult::DisplayMainObjects() {
    if (UIResult_DisplayObj* list = UIResult_DisplayObjs.Get()) list->DisplayObject();
}

void UIResult::EnableMainObjectAll() {
    if (UIResult_DisplayObj* list = UIResult_DisplayObjs.Get()) list->EnableDisplayObjectAll();
}

void UIResult::DisableMainObjectAll() {
    if (UIResult_DisplayObj* list = UIResult_DisplayObjs.Get()) list->DisableDisplayObjectAll();
}

void UIResult::EnableMainObject(const sw::GameObject* obj) {
    if (UIResult_DisplayObj* list = UIResult_DisplayObjs.Get()) list->EnableDisplayObject(obj);
}

void UIResult::DisableMainObject(const sw::GameObject* obj) {
    if (UIResult_DisplayObj* list = UIResult_DisplayObjs.Get()) list->DisableDisplayObject(obj);
}

void UIResult::OpenStar(int starNum) {
    // Inside this class the plain name ResultStar means the field, so the type needs the leading
    // colons. ResultFoodList below is the same case.
    if (::ResultStar* stars = ResultStar.Get()) stars->SetStar(starNum);
}

void UIResult::HideStar() {
    SetActiveOf(ResultStar, false);
}

void UIResult::OpenName(const std::string& name) {
    if (sw::Text* text = NameText.Get()) {
        // HideName switches this object off, so setting the text alone would leave a hidden name
        // hidden.
        text->gameObject()->SetActive(true);
        text->SetText(name);
    }
}

void UIResult::HideName() {
    SetActiveOf(NameText, false);
}

void UIResult::OpenFailureLogo() {
    SetActive(FailureLogo, true);
}

void UIResult::HideFailureLogo() {
    SetActive(FailureLogo, false);
}

void UIResult::OpenCompleteLogo() {
    SetActive(CompleteLogo, true);
}

void UIResult::HideCompleteLogo() {
    SetActive(CompleteLogo, false);
}

sw::Coroutine UIResult::OpenFoodListCoroutine(std::span<const FoodType> foodList) {
    ::ResultFoodList* list = ResultFoodList.Get();
    if (!list) co_return;
    // CloseFoodList leaves the list at scale 0, so a reopened list would be invisible without this
    // reset.
    list->transform()->SetLocalScale(glm::vec3(1.0f));
    // The groups live in the coroutine's own frame, so they stay valid for the list until the
    // awaited fill has ended.
    const std::vector<SandwichNaming::FoodCount> foodInfoList =
        SandwichNaming::CreateFoodCountList(foodList);
    co_await list->OpenCoroutine(foodInfoList);
}

void UIResult::CloseFoodList() {
    ::ResultFoodList* list = ResultFoodList.Get();
    if (!list) return;
    const sw::Ref<::ResultFoodList> target(list);
    // The rows close when the shrink completes, 0.3 seconds later. The list may be gone by then,
    // so the callback looks it up again through the reference.
    sw::Tweens::Scale(list->transform(), 0.0f, kCloseFoodListSeconds).OnComplete([target] {
        if (::ResultFoodList* l = target.Get()) l->Close();
    });
}

void UIResult::HideFoodList() {
    if (::ResultFoodList* list = ResultFoodList.Get()) list->Hide();
}

void UIResult::OpenFukidahi(int face) {
    // Activating one bubble also clears the others: with face 2, index 2 goes on and the rest go
    // off. The comparison is signed, so -1 matches no index instead of turning into a huge
    // unsigned number.
    for (size_t i = 0; i < FukidashiList.size(); ++i)
        SetActive(FukidashiList[i], static_cast<int64_t>(face) == static_cast<int64_t>(i));
}

void UIResult::HideFukidahi() {
    for (const sw::Ref<sw::GameObject>& bubble : FukidashiList) SetActive(bubble, false);
}

void UIResult::ShowRewardCoin(int coin) {
    // The number is written first so that the contents do not appear with the previous reward.
    // ShowRewardAdPow keeps the same order.
    UpdateRewardCoin(coin);
    SetActive(RewardCoinContents, true);
}

void UIResult::UpdateRewardCoin(int coin) {
    if (sw::Text* text = RewardCoinText.Get()) text->SetText(std::to_string(coin));
}

void UIResult::HideRewardCoin() {
    SetActive(RewardCoinContents, false);
}

void UIResult::ShowRewardAdPow(int pow) {
    UpdateRewardAdPow(pow);
    SetActive(AdButton, true);
}

void UIResult::UpdateRewardAdPow(int pow) {
    // U+00D7 MULTIPLICATION SIGN, directly before the number.
    if (sw::Text* text = AdPowText.Get()) text->SetText("\u00D7" + std::to_string(pow));
}

void UIResult::HideRewardAdPow() {
    SetActive(AdButton, false);
}
