#pragma once

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

// The five-star rating prompt: opens at the configured level; a good rating leads to the
// store page. Keeps nothing in the save data.
class AppReview : public sw::Component {
    SW_COMPONENT(AppReview)
public:
    sw::Ref<sw::CanvasGroup> canvasGroup;
    // Star images, left to right; a Button on a star's object picks that many stars.
    std::vector<sw::Ref<sw::Image>> starButtons;
    // Sprites of a filled and an empty star.
    std::string starReview;
    std::string starReviewBG;
    sw::Ref<sw::Button> buttonNotNow;
    sw::Ref<sw::Button> buttonCancel;
    sw::Ref<sw::Button> buttonSubmit;
    int minStarForSubmit = 3;
    // The store page; empty: submitting only closes the prompt.
    std::string appURL;

    int appRating = 0;

    // ShowAppReviewMission of the config store.
    static int ShowAppReviewMission();
    // Opens the prompt when `level` is the configured one.
    void ShowAppReview(int level);

    void Open();
    void Close();
    void StarClick(int starIndex);
    void OpenStore();
    void UpdateStarButtons();

    void Awake() override;
    void Start() override;

    static void Reflect(sw::Fields<AppReview>& f) {
        f.Field("canvasGroup", &AppReview::canvasGroup)
            .Field("starButtons", &AppReview::starButtons)
            .Field("starReview", &AppReview::starReview)
            .Field("starReviewBG", &AppReview::starReviewBG)
            .Field("buttonNotNow", &AppReview::buttonNotNow)
            .Field("buttonCancel", &AppReview::buttonCancel)
            .Field("buttonSubmit", &AppReview::buttonSubmit)
            .Field("minStarForSubmit", &AppReview::minStarForSubmit)
            .Field("appURL", &AppReview::appURL);
    }

private:
    void BindButtons();
};
