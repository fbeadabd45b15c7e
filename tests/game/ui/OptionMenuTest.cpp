/*
 * Runs the option menu template in an engine stepped by hand and checks what it does to the state
 * around it: the clock speed, the stored sound and vibration switches, the ad and banner flags,
 * and the addresses opened. The fixture puts a recording URL opener and a simulated publisher SDK
 * in place, while MoreButtonOverlay logs one call of the overlay interface. The ad and banner
 * flags are static, so the fixture resets them before and after each test. Tests that must prepare
 * something before the first frame use CreateMenu; the others use StartMenu, which also steps one
 * frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../data/DataTestEnvironment.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "data/Data.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/publisher/Publisher.h"
#include "engine/publisher/SimulatedPublisherSdk.h"
#include "publisher/SdkController.h"
#include "services/ThirdPartyManager.h"
#include "ui/OpenMenuChecker.h"
#include "ui/OptionMenu.h"
#include "ui/ToggleSound.h"

// The publisher overlay as the menu sees it: only the more-games button matters here.
class MoreButtonOverlay : public sw::Component, public ISdkUseUI {
public:
    // One entry per call, in order, so repeated calls with the same value stay visible.
    std::vector<bool> moreButton;
    void creatShowTips(const std::string&) override {}
    sw::ScreenRect LoadMsgRect() const override { return {}; }
    sw::ScreenRect MiniVideoRect() const override { return {}; }
    void SetIsshowBanner(bool) override {}
    void ShowMoreBtn(bool isshow) override { moreButton.push_back(isshow); }
};

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kPrivacyUrl = "https://example.com/privacy";
constexpr const char* kTermsUrl = "https://example.com/terms";

// Static values outlive the fixture; a flag left set by one test would steer the next.
void ResetStatics() {
    SdkController::isYsAdOpen = false;
    SdkController::isOpenAdWhenRead = false;
    SdkController::isOpenHt = false;
    SdkController::ClearUseUI();
    OpenMenuChecker::IsShowBanner = false;
}

sw::PublisherSimulationSetting Oppo(std::string privacy = kPrivacyUrl) {
    sw::PublisherSimulationSetting s;
    s.Channel = "oppo";
    s.PrivacyPolicyUrl = std::move(privacy);
    s.UserAgreementUrl = kTermsUrl;
    return s;
}

// The option menu template in a world with a store, a device, the debug panel, a publisher
// simulation on a channel with ads and a URL opener that only records.
class OptionMenuTest : public DataTestEnvironment {
protected:
    OptionMenuTest() : openerScope_(opener) {
        ResetStatics();
        UseSdk(Oppo());
    }
    ~OptionMenuTest() override {
        ResetStatics();
        // Some tests end at half speed or could stop while paused, and the next one should start
        // from normal speed.
        sw::Time::SetTimeScale(1.0f);
    }

    // Gives up the scope before emplace destroys the SDK it was opened on, then opens a new scope
    // on the new SDK. This order also lets a test swap the SDK halfway through.
    void UseSdk(const sw::PublisherSimulationSetting& setting) {
        sdkScope_.reset();
        sdk_.emplace(setting);
        sdkScope_.emplace(*sdk_);
    }
    sw::SimulatedPublisherSdk& sdk() { return *sdk_; }

    OptionMenu* CreateMenu() {
        sw::GameObject* root = sw::Instantiate("UI/OptionMenu");
        // A fatal ASSERT cannot be used in a function that returns a value, so a failure is noted
        // here and null is returned; callers that use the menu assert on it.
        EXPECT_NE(root, nullptr);
        return root ? root->GetComponent<OptionMenu>() : nullptr;
    }
    // The menu after its first frame, as the scene shows it.
    OptionMenu* StartMenu() {
        OptionMenu* menu = CreateMenu();
        engine.Step(kFrame);
        return menu;
    }
    ThirdPartyManager* CreateServices(bool showBanner) {
        auto* services = sw::GameObject::Create("Services")->AddComponent<ThirdPartyManager>();
        services->SetIsShowBanner(showBanner);
        return services;
    }

    // Declared before openerScope_, which is built from it: members are destroyed in reverse
    // order, so the scope ends first.
    sw::RecordingUrlOpener opener;

private:
    sw::ScopedPlatformService<sw::IUrlOpener> openerScope_;
    std::optional<sw::SimulatedPublisherSdk> sdk_;
    std::optional<sw::ScopedPublisherSdk> sdkScope_;
};

TEST_F(OptionMenuTest, OpeningPausesAndClosingGivesBackTheClockSpeedItHad) {
    for (float speed : {1.0f, 0.5f, 2.0f, 0.25f}) {
        OptionMenu* menu = StartMenu();
        ASSERT_NE(menu, nullptr);
        // Set after the menu has started, so a menu that noted the speed at creation instead of on
        // opening would give back the wrong one.
        sw::Time::SetTimeScale(speed);
        menu->buttonOpen->Press();
        EXPECT_TRUE(menu->IsShow());
        EXPECT_EQ(sw::Time::timeScale(), 0.0f) << speed;
        // Lets frames pass with the clock at zero, so closing is tried from a pause that has
        // lasted.
        engine.StepFrames(3, kFrame);
        menu->buttonClose->Press();
        EXPECT_FALSE(menu->IsShow());
        EXPECT_EQ(sw::Time::timeScale(), speed);
        sw::DestroyImmediate(menu->gameObject());
    }
}

TEST_F(OptionMenuTest, ThePanelFadesAndTheNativeAdsFollowIt) {
    struct Case {
        // Put into isOpenAdWhenRead before the menu opens. When true, opening sets isOpenHt and
        // closing calls OpenNativeAdWhenReady once; when false, neither happens.
        bool miniVideoWasUp;
        bool reopened;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        auto* overlay = sw::GameObject::Create("SDKUseUI")->AddComponent<MoreButtonOverlay>();
        SdkController::SetUseUI(overlay);
        OptionMenu* menu = StartMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->canvasGroup->alpha(), 0.0f);
        EXPECT_FALSE(menu->canvasGroup->blocksRaycasts());
        SdkController::isOpenAdWhenRead = c.miniVideoWasUp;
        overlay->moreButton.clear();
        // Both logs are emptied after the menu has started, so the counts below cover only opening
        // and closing.
        sdk().ClearCalls();

        menu->ShowMenu();
        EXPECT_EQ(menu->canvasGroup->alpha(), 1.0f);
        EXPECT_TRUE(menu->canvasGroup->blocksRaycasts());
        EXPECT_TRUE(SdkController::isYsAdOpen);
        EXPECT_EQ(sdk().CallCount("OpenNativeAd"), 1u);
        EXPECT_EQ(SdkController::isOpenHt, c.miniVideoWasUp);
        EXPECT_EQ(overlay->moreButton, std::vector<bool>{true});

        menu->HideMenu();
        EXPECT_EQ(menu->canvasGroup->alpha(), 0.0f);
        EXPECT_FALSE(SdkController::isYsAdOpen);
        EXPECT_EQ(sdk().CallCount("OpenNativeAdWhenReady"), c.reopened ? 1u : 0u);
        // Opening adds one true and closing adds two false entries; the list is compared whole, so
        // the number of calls matters too.
        EXPECT_EQ(overlay->moreButton, (std::vector<bool>{true, false, false}));
        sw::DestroyImmediate(menu->gameObject());
        sw::DestroyImmediate(overlay->gameObject());
        // Also clears the registered overlay, which has just been destroyed, before the next case
        // registers its own.
        ResetStatics();
    }
}

TEST_F(OptionMenuTest, TogglesStartFromTheStoredSwitchesAndStoreWhatIsSwitched) {
    // One switch is off and the other on, so toggles that both started from the same fixed value
    // would fail one of the checks.
    Data::SetIsSoundOn(false);
    Data::SetIsVibrationOn(true);
    auto* music = sw::Instantiate("MusicManager")->GetComponent<MusicManager>();
    auto* sound = sw::Instantiate("SoundManager")->GetComponent<SoundManager>();
    // CreateMenu rather than StartMenu: the managers and the subscription have to be in place
    // before the first frame runs.
    OptionMenu* menu = CreateMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<bool> heard;
    menu->IsSoundOnObservable().Subscribe([&](bool on) { heard.push_back(on); }).AddTo(menu);
    engine.Step(kFrame);

    EXPECT_FALSE(menu->toggleSound->isOn());
    EXPECT_TRUE(menu->toggleVibration->isOn());
    EXPECT_FALSE(music->isMusicOn()) << "the music follows the stored switch from the start";
    EXPECT_FALSE(sound->Enable());
    // Exactly one report by now; a second one with the same value would fail as well.
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_EQ(device().vibrateCount(), 0) << "the first report changes nothing";

    menu->toggleSound->SetIsOn(true);
    menu->toggleVibration->SetIsOn(false);
    EXPECT_TRUE(Data::IsSoundOn());
    EXPECT_FALSE(Data::IsVibrationOn());
    EXPECT_TRUE(music->isMusicOn());
    EXPECT_TRUE(sound->Enable());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    Restart();
    EXPECT_TRUE(Data::IsSoundOn());
    EXPECT_FALSE(Data::IsVibrationOn());
}

TEST_F(OptionMenuTest, VibrationBuzzesOnlyWhenSwitchedOnFromOff) {
    struct Case {
        bool stored;
        bool switchedTo;
        int buzzes;
    };
    OptionMenu* menu = StartMenu();
    ASSERT_NE(menu, nullptr);
    for (const Case c :
         {Case{false, true, 1}, Case{true, false, 0}, Case{true, true, 0}, Case{false, false, 0}}) {
        // The handler is called directly with the store set beforehand, so a switch to the value
        // already held can be tried too: false to true buzzes once, true to true not at all.
        Data::SetIsVibrationOn(c.stored);
        // The device keeps a running total, so each case compares against the count just before
        // it.
        const int before = device().vibrateCount();
        menu->OnVibrationChange(c.switchedTo);
        EXPECT_EQ(device().vibrateCount() - before, c.buzzes) << c.stored << " -> " << c.switchedTo;
        EXPECT_EQ(Data::IsVibrationOn(), c.switchedTo);
    }
}

TEST_F(OptionMenuTest, LinksOpenThePublisherPagesAsSingleAddresses) {
    OptionMenu* menu = StartMenu();
    ASSERT_NE(menu, nullptr);
    menu->buttonPrivacy->Press();
    menu->buttonTerms->Press();
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{kPrivacyUrl, kTermsUrl}));

    // An address that would start a local program is refused, not opened.
    UseSdk(Oppo("file:///bin/sh"));
    // The SDK was swapped under a running menu, so the address must be looked up when the link is
    // used. Clearing keeps the two earlier pages out of this check.
    opener.Clear();
    menu->OpenAppPrivacy();
    EXPECT_TRUE(opener.opened().empty());
    EXPECT_EQ(opener.refused(), std::vector<std::string>{"file:///bin/sh"});
}

TEST_F(OptionMenuTest, TheDebugPanelPausesAndHidesTheBannerWhileOpen) {
    OptionMenu* menu = StartMenu();
    ASSERT_NE(menu, nullptr);
    engine.StepFrames(3, kFrame);
    EXPECT_FALSE(OpenMenuChecker::IsShowBanner) << "no services root yet";
    // The services arrive after the menu has already run for some frames, so the banner flag must
    // be able to turn on late.
    ThirdPartyManager* services = CreateServices(true);
    engine.StepFrames(2, kFrame);
    ASSERT_TRUE(services->IsFetchFirebase());
    EXPECT_TRUE(OpenMenuChecker::IsShowBanner);

    // Half speed differs from both the pause and the normal speed, so a close that simply set 1
    // would fail.
    sw::Time::SetTimeScale(0.5f);
    panel.Open();
    EXPECT_EQ(sw::Time::timeScale(), 0.0f);
    EXPECT_FALSE(services->IsShowBanner());
    panel.Close();
    EXPECT_EQ(sw::Time::timeScale(), 0.5f);
    EXPECT_TRUE(services->IsShowBanner());
}

TEST_F(OptionMenuTest, AnOfflineStartNeverBringsTheBannerBack) {
    // Set before the menu and the services exist, so they never see a connection.
    device().SetInternetReachability(sw::NetworkReachability::NotReachable);
    StartMenu();
    ThirdPartyManager* services = CreateServices(true);
    engine.StepFrames(3, kFrame);
    EXPECT_FALSE(OpenMenuChecker::IsShowBanner);
    panel.Open();
    EXPECT_FALSE(services->IsShowBanner());
    panel.Close();
    // In the test above closing the panel brings the banner back; here IsShowBanner stayed false,
    // and so the banner stays hidden although the services were created with it on.
    EXPECT_FALSE(services->IsShowBanner());
}

TEST_F(OptionMenuTest, OverlappingPausesGiveBackTheSpeedOnceBothAreClosed) {
    enum Step { MenuOpen, MenuClose, PanelOpen, PanelClose };
    // Either pause may open first and either may close first, which makes four orders: two nested
    // and two crossed.
    const std::vector<std::vector<Step>> orders = {
        {PanelOpen, MenuOpen, MenuClose, PanelClose},
        {PanelOpen, MenuOpen, PanelClose, MenuClose},
        {MenuOpen, PanelOpen, MenuClose, PanelClose},
        {MenuOpen, PanelOpen, PanelClose, MenuClose},
    };
    OptionMenu* menu = StartMenu();
    ASSERT_NE(menu, nullptr);
    for (size_t o = 0; o < orders.size(); ++o) {
        // Set anew for each order, so one that ends at a wrong speed does not spoil the next.
        sw::Time::SetTimeScale(0.5f);
        for (size_t i = 0; i < orders[o].size(); ++i) {
            switch (orders[o][i]) {
                case MenuOpen:
                    menu->ShowMenu();
                    break;
                case MenuClose:
                    menu->HideMenu();
                    break;
                case PanelOpen:
                    panel.Open();
                    break;
                case PanelClose:
                    panel.Close();
                    break;
            }
            // Only the last step gives the speed back. In the second order the panel closes while
            // the menu is open, so the clock stays at 0; the menu's close must then yield 0.5, not
            // the 0 it found when it opened.
            const float expected = i + 1 == orders[o].size() ? 0.5f : 0.0f;
            EXPECT_EQ(sw::Time::timeScale(), expected) << "order " << o << ", step " << i;
        }
    }
}

TEST_F(OptionMenuTest, ToggleSoundMutesItsSourceWithTheSwitch) {
    Data::SetIsSoundOn(false);
    OptionMenu* menu = CreateMenu();
    ASSERT_NE(menu, nullptr);
    sw::GameObject* ambience = sw::GameObject::Create("Ambience");
    // Kept inactive while it is put together, so that ToggleSound has its source and its menu
    // before the object becomes active.
    ambience->SetActive(false);
    auto* source = ambience->AddComponent<sw::AudioSource>();
    ambience->AddComponent<ToggleSound>()->optionMenu.Reset(menu);
    ambience->SetActive(true);

    engine.Step(kFrame);
    EXPECT_TRUE(source->mute());
    engine.Step(kFrame);
    // No frame is stepped between a switch and its check: the mute has to follow at once.
    menu->toggleSound->SetIsOn(true);
    EXPECT_FALSE(source->mute());
    menu->toggleSound->SetIsOn(false);
    EXPECT_TRUE(source->mute());
}

}  // namespace
