/*
 * Exercises the consent dialog from its prefab: when it shows, how its pages and toggles behave,
 * what accepting stores and which privacy page opens. A test sets the region and any stored answer
 * first, then creates the dialog, because the dialog takes its starting state from them. After
 * that it acts through button presses or direct calls, and reads results from the canvas groups,
 * the static consent getters and the key store. The store outlives a dialog, so tests that loop
 * over several dialogs reset the stored answer between rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../data/DataTestEnvironment.h"
#include "data/Config.h"
#include "data/ConfigData.h"
#include "data/Data.h"
#include "data/DataType.h"
#include "data/SetLocalizationBase.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/reactive/Disposable.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/GDPR_UI.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using State = GDPR_UI::GdprCheckState;

// Together with Hidden this leaves a gap: a group that is visible but takes no input, or is partly
// faded, satisfies neither, so tests can catch half-finished transitions.
bool Shown(const sw::CanvasGroup* group) {
    return group->alpha() == 1.0f && group->interactable() && group->blocksRaycasts();
}
bool Hidden(const sw::CanvasGroup* group) {
    return group->alpha() == 0.0f && !group->interactable() && !group->blocksRaycasts();
}

class GDPR_UITest : public DataTestEnvironment {
protected:
    // The recording opener is in place before the config starts, so no test reaches a real
    // browser.
    GDPR_UITest() : openerScope_(opener) { StartConfig(); }

    // Overrides the region setting locally. Tests call it before Dialog(), so the dialog starts
    // with the value in place.
    void SetConsentRegion(bool value) {
        ConfigData::SetLocalValue(Config::is_gdpr_countries, ConfigData::Value(value));
    }

    // The authored dialog, woken after `isAtt` is set, and started.
    GDPR_UI* Dialog(bool isAtt = false) {
        sw::GameObject* holder = sw::GameObject::Create("Holder");
        // Objects under an inactive parent do not wake. Instantiating below a switched-off holder
        // leaves time to set isAtt, and activating the holder then wakes the dialog with that
        // value. The step after it lets the dialog run its first frame.
        holder->SetActive(false);
        sw::GameObject* go = sw::Instantiate("UI/GDPR_UI", holder->transform());
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        auto* dialog = go->GetComponent<GDPR_UI>();
        dialog->isAtt = isAtt;
        holder->SetActive(true);
        engine.Step(kFrame);
        return dialog;
    }

    // Gives null for a path that does not exist or has no button. Callers press the result
    // directly, so the paths must match the prefab's hierarchy.
    sw::Button* ButtonAt(GDPR_UI* dialog, const char* path) {
        sw::Transform* t = dialog->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<sw::Button>() : nullptr;
    }

    // The index of the only page shown; -1 when none or several are.
    int ShownPage(const GDPR_UI* dialog) {
        // A page that is neither fully shown nor fully hidden also gives -1, so a valid index
        // proves that the other pages are completely hidden.
        int shown = -1;
        for (size_t i = 0; i < dialog->pages.size(); ++i) {
            const sw::CanvasGroup* page = dialog->pages[i].Get();
            if (Shown(page)) {
                if (shown >= 0) return -1;
                shown = static_cast<int>(i);
            } else if (!Hidden(page)) {
                return -1;
            }
        }
        return shown;
    }

    sw::RecordingUrlOpener opener;

private:
    // Members are destroyed in reverse order, so the scope ends while the opener it refers to
    // still exists.
    sw::ScopedPlatformService<sw::IUrlOpener> openerScope_;
};

TEST_F(GDPR_UITest, DefaultTuningNeverShowsAndStoresNothing) {
    GDPR_UI* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    // Extra frames give a late opening or a late write the chance to show up.
    engine.StepFrames(5, kFrame);
    EXPECT_FALSE(dialog->IsShowGdpr());
    EXPECT_TRUE(Hidden(dialog->root.Get()));
    EXPECT_FALSE(GDPR_UI::analyticsSupport());
    EXPECT_FALSE(GDPR_UI::advertising());
    EXPECT_EQ(GDPR_UI::currentState(), State::NotRead);
    // The getters above have already been read, so missing keys also show that reading a default
    // does not write it.
    for (const char* key : {"GdprAnalyticsSupport", "GdprAdvertising", "GdprCheckState"})
        EXPECT_FALSE(store().HasKey(key)) << key;
    // Passing true includes inactive objects, so images that are not on display are checked as
    // well. An image without a sprite name is skipped.
    for (const sw::Image* image : dialog->gameObject()->GetComponentsInChildren<sw::Image>(true))
        if (!image->sprite().empty()) {
            EXPECT_NE(sw::SpriteLibrary::Find(image->sprite()), nullptr) << image->sprite();
        }
}

TEST_F(GDPR_UITest, ShowsOnlyInAConsentRegionUntilAccepted) {
    struct Case {
        bool region;
        int storedState;  // -1: nothing stored
        bool isAtt;
        bool shown;
    };
    // Stored state 2 is the agreed answer and keeps the dialog away. The values 0, 1 and the
    // unknown 7 do not count as agreement, so the dialog shows in a consent region. With isAtt set
    // it stays hidden even there with nothing stored.
    const Case cases[] = {
        {false, -1, false, false}, {true, -1, false, true}, {true, 0, false, true},
        {true, 1, false, true},    {true, 2, false, false}, {true, -1, true, false},
        {false, 2, false, false},  {true, 7, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "region " << c.region << ", state " << c.storedState
                                        << ", att " << c.isAtt);
        SetConsentRegion(c.region);
        if (c.storedState >= 0)
            Data::SetValue(DataType::GdprCheckState, c.storedState);
        else
            store().DeleteKey("GdprCheckState");
        GDPR_UI* dialog = Dialog(c.isAtt);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->IsShowGdpr(), c.shown);
        EXPECT_EQ(Shown(dialog->root.Get()), c.shown);
        EXPECT_EQ(Hidden(dialog->root.Get()), !c.shown);
        sw::DestroyImmediate(dialog->gameObject());
    }
}

TEST_F(GDPR_UITest, ProductNameFillsEveryPlaceholderAndNothingElse) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Replacement looks for the exact text {0}. In "{{0}}" the inner three characters match and
    // the outer braces stay, giving "{Game}"; "{1}" and the unclosed "{0" are left as they are.
    const Case cases[] = {
        {"Welcome to {0}", "Welcome to Game"},
        {"{0} and {0}", "Game and Game"},
        {"{1} {0", "{1} {0"},
        {"{{0}}", "{Game}"},
        {"", ""},
        {"No name", "No name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GDPR_UI::FormatProductName(c.text, "Game"), c.expected) << c.text;

    GDPR_UI* dialog = Dialog();
    // An empty list would let the loop pass without checking a label, and front() below needs at
    // least one element.
    ASSERT_FALSE(dialog->needChangeProductNames.empty());
    for (const auto& label : dialog->needChangeProductNames) {
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text().find("{0}"), std::string::npos) << label->text();
        EXPECT_NE(label->text().find("Stackwich"), std::string::npos) << label->text();
    }
    // The labels are localised first (this device reads Japanese), then named.
    EXPECT_EQ(dialog->needChangeProductNames.front()->text(), "Stackwichへようこそ");
    // Switching the language replaces the label's text with a fresh template, so the name has to
    // be filled in again after the start too.
    dialog->needChangeProductNames.front()->GetComponent<SetLocalizationBase>()->SetLocalize(
        sw::SystemLanguage::ChineseSimplified);
    EXPECT_EQ(dialog->needChangeProductNames.front()->text(), "欢迎来到Stackwich");
}

TEST_F(GDPR_UITest, TogglesStartFromTheStoreAndStoreEveryChange) {
    SetConsentRegion(true);
    // Stored before the dialog exists, so that the analytics toggle can only be on because it read
    // the store. Advertising is left unset and starts off.
    GDPR_UI::SetAnalyticsSupport(true);
    GDPR_UI* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    sw::Toggle* analytics = dialog->toggleAnalyticsSupport.Get();
    sw::Toggle* ads = dialog->toggleAdvertising.Get();
    ASSERT_TRUE(analytics && ads);
    EXPECT_TRUE(analytics->isOn());
    EXPECT_FALSE(ads->isOn());
    EXPECT_EQ(ShownPage(dialog), 0);
    EXPECT_EQ(dialog->currentPage, dialog->pages[0]);

    // Each toggle is flipped away from its starting value, and the change is expected in the store
    // at once, as 1 or 0, without an accept.
    ads->SetIsOn(true);
    EXPECT_TRUE(GDPR_UI::advertising());
    EXPECT_EQ(store().GetInt("GdprAdvertising"), 1);
    analytics->SetIsOn(false);
    EXPECT_FALSE(GDPR_UI::analyticsSupport());
    EXPECT_EQ(store().GetInt("GdprAnalyticsSupport"), 0);
    EXPECT_EQ(GDPR_UI::currentState(), State::NotRead) << "a toggle is not an answer";
}

TEST_F(GDPR_UITest, ChangeActivePageShowsOnePageAndFallsBackToTheFirst) {
    SetConsentRegion(true);
    GDPR_UI* dialog = Dialog();
    ASSERT_EQ(dialog->pages.size(), 4u);
    struct Case {
        int index;
        int shown;
    };
    // Valid indexes run from 0 to 3, and asking for the current page again keeps it. The rows for
    // -1 and 4 follow a move to another page, so the fall back to page 0 is a visible change.
    const Case cases[] = {{1, 1}, {3, 3}, {3, 3}, {2, 2}, {-1, 0}, {2, 2}, {4, 0}, {99, 0}};
    for (const Case& c : cases) {
        dialog->ChangeActivePage(c.index);
        EXPECT_EQ(ShownPage(dialog), c.shown) << c.index;
        EXPECT_EQ(dialog->currentPage, dialog->pages[static_cast<size_t>(c.shown)]);
    }

    // The template's navigation buttons.
    dialog->ChangeActivePage(0);
    ButtonAt(dialog, "Window/Page_Welcome/ManageButton")->Press();
    EXPECT_EQ(ShownPage(dialog), 1);
    ButtonAt(dialog, "Window/Page_Analytics/NextButton")->Press();
    EXPECT_EQ(ShownPage(dialog), 2);
    // Page 2 is showing by now, so this presses a button on the page that was just left.
    ButtonAt(dialog, "Window/Page_Analytics/NextButton")->Press();
    EXPECT_EQ(ShownPage(dialog), 2) << "a hidden page's buttons take no input";
    ButtonAt(dialog, "Window/Page_Advertising/BackButton")->Press();
    EXPECT_EQ(ShownPage(dialog), 1);
}

TEST_F(GDPR_UITest, AcceptOnTheConsentPageNeedsBothConsents) {
    SetConsentRegion(true);
    struct Case {
        int page;
        bool analytics;
        bool ads;
        bool agreed;
    };
    // Page 2 alone looks at the toggles and refuses unless both are on. Accepting on pages 0, 1
    // and 3 agrees even with both off.
    const Case cases[] = {
        {0, false, false, true}, {1, false, false, true},  {2, true, false, false},
        {2, false, true, false}, {2, false, false, false}, {2, true, true, true},
        {3, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "page " << c.page << ", analytics " << c.analytics << ", ads " << c.ads);
        // Just the answer is removed. Consent flags stored by the previous row remain, and the two
        // toggle calls below bring them to this row's values.
        store().DeleteKey("GdprCheckState");
        GDPR_UI* dialog = Dialog();
        ASSERT_TRUE(dialog->IsShowGdpr());
        dialog->toggleAnalyticsSupport->SetIsOn(c.analytics);
        dialog->toggleAdvertising->SetIsOn(c.ads);
        dialog->ChangeActivePage(c.page);

        dialog->SupportThat();
        EXPECT_EQ(dialog->IsShowGdpr(), !c.agreed);
        EXPECT_EQ(Hidden(dialog->root.Get()), c.agreed);
        EXPECT_EQ(GDPR_UI::currentState(), c.agreed ? State::Agree : State::NotRead);
        // Agreement turns both flags on whatever the toggles said. A refusal leaves them as the
        // toggles set them: for page 2 with analytics alone, analytics stays true and advertising
        // false.
        EXPECT_EQ(GDPR_UI::analyticsSupport(), c.agreed || c.analytics);
        EXPECT_EQ(GDPR_UI::advertising(), c.agreed || c.ads);
        if (!c.agreed) {
            EXPECT_EQ(ShownPage(dialog), GDPR_UI::kConsentMissingPage);
        }
        // Removes this row's dialog so that the next one starts from the store again.
        sw::DestroyImmediate(dialog->gameObject());
    }
}

TEST_F(GDPR_UITest, AcceptingThroughTheButtonsStoresAgreeAndTheFlagFollows) {
    SetConsentRegion(true);
    GDPR_UI* dialog = Dialog();
    std::vector<bool> changes;
    std::vector<bool> withCurrent;
    // The first subscriber hears later changes alone, while the second also receives the current
    // value on subscribing. One change from true to false therefore gives {false} and {true,
    // false}.
    sw::Disposable a =
        dialog->OnChangeIsShowGdpr().SubscribeSkipCurrent([&](bool v) { changes.push_back(v); });
    sw::Disposable b =
        dialog->OnChangeIsShowGdpr().Subscribe([&](bool v) { withCurrent.push_back(v); });

    ButtonAt(dialog, "Window/Page_Welcome/ManageButton")->Press();
    dialog->toggleAnalyticsSupport->SetIsOn(true);
    // With analytics on and advertising off, accepting on page 2 is refused and leads to page 3,
    // and the flag that drives the subscribers does not change.
    ButtonAt(dialog, "Window/Page_Analytics/NextButton")->Press();
    ButtonAt(dialog, "Window/Page_Advertising/AcceptButton")->Press();
    EXPECT_EQ(ShownPage(dialog), 3) << "advertising is still off";
    EXPECT_EQ(GDPR_UI::currentState(), State::NotRead);
    EXPECT_FALSE(GDPR_UI::advertising());
    EXPECT_TRUE(changes.empty());

    // This page's accept button agrees without looking at the toggles, so advertising becomes true
    // although its toggle was never switched on.
    ButtonAt(dialog, "Window/Page_ConsentNeeded/AcceptButton")->Press();
    EXPECT_EQ(GDPR_UI::currentState(), State::Agree);
    EXPECT_EQ(store().GetInt("GdprCheckState"), 2);
    EXPECT_TRUE(GDPR_UI::advertising());
    EXPECT_TRUE(GDPR_UI::analyticsSupport());
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_EQ(withCurrent, (std::vector<bool>{true, false}));
    // The button belongs to the page that was showing, so this checks that closing the dialog also
    // cuts off its input.
    EXPECT_FALSE(ButtonAt(dialog, "Window/Page_ConsentNeeded/AcceptButton")->IsInteractable());

    // The next start keeps it hidden.
    sw::DestroyImmediate(dialog->gameObject());
    Restart();
    EXPECT_FALSE(Dialog()->IsShowGdpr());
}

TEST_F(GDPR_UITest, PrivacyPolicyOpensTheAuthoredPageElseThePublishers) {
    SetConsentRegion(true);
    GDPR_UI* dialog = Dialog();
    sw::LogCapture cap;
    // The test has not set an address yet, so the request goes to the publisher. Its log line is
    // the evidence, and the opener stays unused.
    ButtonAt(dialog, "Window/Page_Welcome/PrivacyPolicyLink")->Press();
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Info, "Publisher: OpenPrivacyPolicy"));
    EXPECT_TRUE(opener.opened().empty());

    dialog->privacyPolicyURL = "https://example.com/privacy";
    dialog->OpenPrivacyPolicy();
    EXPECT_EQ(opener.opened(), std::vector<std::string>{"https://example.com/privacy"});

    // An address the opener refuses is listed apart from the opened ones, and the dialog adds a
    // warning of its own.
    dialog->privacyPolicyURL = "file:///etc/passwd";
    dialog->OpenPrivacyPolicy();
    EXPECT_EQ(opener.refused(), std::vector<std::string>{"file:///etc/passwd"});
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Warning,
                             "GDPR_UI: the privacy policy page could not be opened"));
}

}  // namespace
