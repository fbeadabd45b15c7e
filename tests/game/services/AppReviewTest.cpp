/*
 * Loads the review prompt from its prefab and checks its star rating, its buttons, the level that
 * opens it and the store page it hands to the URL opener. The fixture swaps in a recording opener,
 * so pressing a button leaves a list to compare instead of opening a page. Open and closed are
 * read from the canvas group, and the tables reuse one prompt across their rows, so state from a
 * row carries over unless the row resets it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../data/DataTestEnvironment.h"
#include "data/Config.h"
#include "data/ConfigData.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "services/AppReview.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AppReviewTest : public DataTestEnvironment {
protected:
    // The config is started here, before a test can instantiate the prompt.
    AppReviewTest() : openerScope_(opener) { StartConfig(); }

    // The authored prompt after its first frame.
    AppReview* Prompt() {
        sw::GameObject* go = sw::Instantiate("UI/AppReview");
        // The failed expectation records the error, and the null return lets the caller stop with
        // its own assertion.
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        engine.Step(kFrame);
        return go->GetComponent<AppReview>();
    }

    // Needs full alpha and both input flags, so a half-faded prompt counts as neither open nor
    // closed.
    static bool IsOpen(const AppReview* review) {
        const sw::CanvasGroup* group = review->canvasGroup.Get();
        return group->alpha() == 1.0f && group->interactable() && group->blocksRaycasts();
    }
    static bool IsClosed(const AppReview* review) {
        const sw::CanvasGroup* group = review->canvasGroup.Get();
        return group->alpha() == 0.0f && !group->interactable() && !group->blocksRaycasts();
    }
    // Counts stars by sprite name. A star showing neither of the two sprites fails the test here
    // but does not stop the count.
    static int FilledStars(const AppReview* review) {
        int filled = 0;
        for (const auto& star : review->starButtons) {
            if (star->sprite() == review->starReview)
                ++filled;
            else
                EXPECT_EQ(star->sprite(), review->starReviewBG);
        }
        return filled;
    }
    static bool Visible(const sw::Ref<sw::Button>& button) {
        return button->gameObject()->activeSelf();
    }

    sw::RecordingUrlOpener opener;

private:
    // Declared after the opener it installs, so it is built after that object and destroyed before
    // it.
    sw::ScopedPlatformService<sw::IUrlOpener> openerScope_;
};

TEST_F(AppReviewTest, StartsClosedWithTheMinimumRatingAndOpensWithIt) {
    AppReview* review = Prompt();
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(IsClosed(review));
    EXPECT_EQ(review->appRating, review->minStarForSubmit);
    EXPECT_EQ(review->starButtons.size(), 5u);
    for (const std::string& sprite : {review->starReview, review->starReviewBG})
        EXPECT_NE(sw::SpriteLibrary::Find(sprite), nullptr) << sprite;
    review->Open();
    EXPECT_TRUE(IsOpen(review));
    EXPECT_EQ(FilledStars(review), 3);
    EXPECT_TRUE(Visible(review->buttonSubmit));
}

TEST_F(AppReviewTest, StarsAndButtonsFollowTheRating) {
    struct Case {
        int stars;
        bool cancel;
        bool submit;
        bool notNow;
    };
    // Ratings of 0 or less leave just the not-now button. Ratings 1 and 2 offer cancel alone, and
    // from 3 upwards submit joins it. The last row drops from 5 to -1, which checks that filled
    // stars are emptied again.
    const Case cases[] = {
        {0, false, false, true},  {1, true, false, false}, {2, true, false, false},
        {3, true, true, false},   {4, true, true, false},  {5, true, true, false},
        {-1, false, false, true},
    };
    AppReview* review = Prompt();
    review->Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        if (c.stars >= 1) {
            // The star buttons pass 1 to 5.
            review->starButtons[static_cast<size_t>(c.stars - 1)]
                ->gameObject()
                ->GetComponent<sw::Button>()
                ->Press();
        } else {
            review->StarClick(c.stars);
        }
        EXPECT_EQ(review->appRating, c.stars);
        // A rating of -1 is kept as it is in appRating but fills no star, hence the clamp to 0.
        EXPECT_EQ(FilledStars(review), std::max(c.stars, 0));
        EXPECT_EQ(Visible(review->buttonCancel), c.cancel);
        EXPECT_EQ(Visible(review->buttonSubmit), c.submit);
        EXPECT_EQ(Visible(review->buttonNotNow), c.notNow);
    }
}

TEST_F(AppReviewTest, OpensOnlyAtTheConfiguredLevel) {
    struct Case {
        int mission;  // 0: the default
        int level;
        bool opens;
    };
    // The level has to equal the setting, not merely reach it: with the default of 3, level 4
    // stays closed, and with 5, level 3 does too.
    const Case cases[] = {{0, 2, false}, {0, 3, true}, {0, 4, false}, {5, 5, true}, {5, 3, false}};
    AppReview* review = Prompt();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mission " << c.mission << ", level " << c.level);
        ConfigData::SetLocalValue(Config::ShowAppReviewMission, c.mission ? c.mission : 3);
        // Closing first keeps a prompt opened by the previous row from passing as opened by this
        // one.
        review->Close();
        review->ShowAppReview(c.level);
        EXPECT_EQ(IsOpen(review), c.opens);
    }
}

TEST_F(AppReviewTest, ButtonsCloseTheStoreButtonOpensTheStorePage) {
    struct Case {
        const char* url;
        std::vector<std::string> opened;
        std::vector<std::string> refused;
    };
    // An empty address closes the prompt without touching the opener or logging a warning. The
    // refused one also closes it, but leaves the warning.
    const Case cases[] = {
        {"", {}, {}},
        {"https://store.example.com/app?id=1", {"https://store.example.com/app?id=1"}, {}},
        {"javascript:alert(1)", {}, {"javascript:alert(1)"}},
    };
    AppReview* review = Prompt();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opener.Clear();
        sw::LogCapture cap;
        review->appURL = c.url;
        // Submitting closed the prompt in the previous row, so it is opened again before the
        // press.
        review->Open();
        review->buttonSubmit->Press();
        EXPECT_TRUE(IsClosed(review));
        EXPECT_EQ(opener.opened(), c.opened);
        EXPECT_EQ(opener.refused(), c.refused);
        EXPECT_EQ(
            cap.Contains(sw::LogLevel::Warning, "AppReview: the store page could not be opened"),
            !c.refused.empty());
    }

    review->appURL = "https://store.example.com/app";
    opener.Clear();
    review->Open();
    review->buttonCancel->Press();
    EXPECT_TRUE(IsClosed(review));
    // At the starting rating of 3 the not-now button is hidden; a rating of 0 brings it up for the
    // press below.
    review->StarClick(0);
    review->Open();
    review->buttonNotNow->Press();
    EXPECT_TRUE(IsClosed(review));
    // The address was valid throughout, so an empty list shows that neither cancel nor not-now
    // leads to the store.
    EXPECT_TRUE(opener.opened().empty());
}

}  // namespace
