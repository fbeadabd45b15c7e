/*
 * Runs the rating prompt: Awake wires the buttons, Start hides the prompt and preselects a rating,
 * and ShowAppReview opens it at the configured level. A star click changes appRating, from which
 * UpdateStarButtons redraws the stars and decides which buttons show. Submitting closes the prompt
 * and opens the store page. The prompt is hidden through its CanvasGroup, so its object stays
 * active.
 */
#include "services/AppReview.h"

#include "data/Config.h"
#include "data/ConfigData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

SW_REGISTER_COMPONENT(AppReview)

namespace {

void SetButtonShown(const sw::Ref<sw::Button>& button, bool shown) {
    if (sw::Button* b = button.Get()) b->gameObject()->SetActive(shown);
}

}  // namespace

int AppReview::ShowAppReviewMission() {
    return ConfigData::GetValue<int>(Config::ShowAppReviewMission);
}

void AppReview::ShowAppReview(int level) {
    // An exact match: levels past the configured one do not open the prompt.
    if (level == ShowAppReviewMission()) Open();
}

void AppReview::Awake() {
    BindButtons();
}

void AppReview::Start() {
    // Start hides the prompt, so an Open made before it is undone.
    Close();
    // Preselects the lowest rating that can be submitted; with 3, the first three stars are filled
    // and Submit shows at once.
    appRating = minStarForSubmit;
}

void AppReview::BindButtons() {
    const sw::Ref<AppReview> self(this);
    for (size_t i = 0; i < starButtons.size(); ++i) {
        sw::Image* star = starButtons[i].Get();
        sw::Button* button = star ? star->gameObject()->GetComponent<sw::Button>() : nullptr;
        // An empty slot or a star without a Button is skipped but still counts, so later stars
        // keep their number.
        if (!button) continue;
        // Index 0 stands for one star. The lambdas hold a Ref because a button may outlive this
        // component.
        button->onClick.Add([self, stars = static_cast<int>(i) + 1] {
            if (AppReview* review = self.Get()) review->StarClick(stars);
        });
    }
    const auto close = [self] {
        if (AppReview* review = self.Get()) review->Close();
    };
    if (sw::Button* b = buttonNotNow.Get()) b->onClick.Add(close);
    if (sw::Button* b = buttonCancel.Get()) b->onClick.Add(close);
    if (sw::Button* b = buttonSubmit.Get())
        b->onClick.Add([self] {
            if (AppReview* review = self.Get()) review->OpenStore();
        });
}

void AppReview::Open() {
    if (sw::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(1.0f);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
    // The rating is not reset here, so reopening shows the last one picked.
    UpdateStarButtons();
}

void AppReview::Close() {
    if (sw::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(0.0f);
        // Alpha alone would leave an invisible prompt that still takes clicks and blocks what lies
        // behind it.
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
}

void AppReview::StarClick(int starIndex) {
    appRating = starIndex;
    UpdateStarButtons();
}

void AppReview::UpdateStarButtons() {
    for (size_t i = 0; i < starButtons.size(); ++i)
        if (sw::Image* star = starButtons[i].Get())
            star->SetSprite(static_cast<int>(i) < appRating ? starReview : starReviewBG);
    // Star clicks give at least 1, so this case needs a rating set another way, such as
    // minStarForSubmit authored as 0.
    if (appRating < 1) {
        SetButtonShown(buttonCancel, false);
        SetButtonShown(buttonSubmit, false);
        SetButtonShown(buttonNotNow, true);
        return;
    }
    SetButtonShown(buttonCancel, true);
    // With a minimum of 3, two stars leave Cancel alone, while four show Cancel and Submit.
    SetButtonShown(buttonSubmit, appRating >= minStarForSubmit);
    SetButtonShown(buttonNotNow, false);
}

void AppReview::OpenStore() {
    // Closed first, so the prompt goes away even when there is no URL or it fails to open.
    Close();
    if (appURL.empty()) return;
    if (!sw::Platform::UrlOpener().OpenUrl(appURL))
        sw::Log::Warning("AppReview: the store page could not be opened");
}
