/*
 * Drives the publisher overlay built from its template: the exit panel, tips, ad areas, debug and
 * more-games buttons, saving of AppData and the start of the music. Input goes in as injected
 * keys, button presses or direct calls, and results are read from the overlay's objects, the
 * simulated SDK and the static flags of SdkController. Those flags and the clock scale outlive an
 * overlay, so tests that loop over channels set the channel first, then start the overlay, then
 * destroy it and reset the flags they disturbed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PublisherUiWorld.h"
#include "audio/MusicManager.h"
#include "engine/content/Content.h"
#include "engine/core/ApplicationQuit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/ApplicationFocus.h"
#include "engine/ui/Text.h"
#include "publisher/AgianPlayAd.h"
#include "publisher/SDKUseUI.h"
#include "support/AssetFolder.h"

namespace {

class SDKUseUITest : public PublisherUiWorld {
protected:
    // A missing template is reported without ending the test, so the null check here keeps
    // GetComponent from running on a null object; callers would still receive null.
    SDKUseUI* CreateOverlay() {
        sw::GameObject* go = sw::Instantiate("UI/SDKUseUI");
        EXPECT_NE(go, nullptr);
        return go ? go->GetComponent<SDKUseUI>() : nullptr;
    }
    // The overlay, started.
    SDKUseUI* StartedOverlay() {
        SDKUseUI* ui = CreateOverlay();
        engine.Step(kDt);
        return ui;
    }

    static bool ExitPanelOpen(const SDKUseUI& ui) { return ui.panelExit->activeSelf(); }
    // This reads what is on screen now, not the call log, so an ad that was opened and closed
    // again does not appear.
    static std::vector<std::string> NativesShown(const sw::SimulatedPublisherSdk& s) {
        std::vector<std::string> names;
        for (const auto& n : s.overlay().nativeAds()) names.push_back(n.placement);
        return names;
    }
    // The texts of the tips on the overlay, oldest first.
    static std::vector<std::string> Tips(const SDKUseUI& ui) {
        std::vector<std::string> texts;
        const sw::Transform* root = ui.transform();
        for (int i = 0; i < root->childCount(); ++i) {
            const sw::GameObject* child = root->GetChild(i)->gameObject();
            // A tip whose destruction is requested can still hang under the overlay, so it is
            // skipped and counts as gone.
            if (child->name() != "ShowTips" || child->IsDestroyRequested()) continue;
            texts.push_back(
                child->transform()->GetChild(0)->gameObject()->GetComponent<sw::Text>()->text());
        }
        return texts;
    }
};

// With the SDK dialog supported, Escape goes to the SDK and leaves the panel shut, while A opens
// the panel in both settings. One overlay serves the four cases, so the setting has to take effect
// when the key is pressed, not when the overlay starts.
TEST_F(SDKUseUITest, EscapeAndAOpenTheExitPanelUnlessTheSdkHasItsOwnDialog) {
    struct Case {
        sw::KeyCode key;
        bool sdkDialog;
        bool panel;
    };
    const Case cases[] = {
        {sw::KeyCode::Escape, false, true},
        {sw::KeyCode::Escape, true, false},
        {sw::KeyCode::A, false, true},
        {sw::KeyCode::A, true, true},
    };
    SDKUseUI* ui = StartedOverlay();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "key " << static_cast<int>(c.key) << ", sdk dialog " << c.sdkDialog);
        sdk->setting().ExitDialogSupported = c.sdkDialog;
        sdk->ClearCalls();
        PressKey(c.key);
        EXPECT_EQ(ExitPanelOpen(*ui), c.panel);
        EXPECT_EQ(Calls("OpenExitDialog"), c.panel ? 0u : 1u);
        EXPECT_EQ(sw::Time::timeScale(), c.panel ? 0.0f : 1.0f) << "the panel pauses the game";
        // Without this the panel would stay open and the clock stopped, and the second case, which
        // expects a closed panel and a speed of 1, would fail.
        if (c.panel) ui->OnExitPanelClick(false);
    }
}

TEST_F(SDKUseUITest, OpeningTheExitPanelSwapsTheAdsAndAsksForTheExitInterstitialOffOppo) {
    struct Case {
        const char* channel;
        bool interstitial;
        bool nativeAd;
    };
    const Case cases[] = {
        {"vivo", true, true},
        {"csj", true, true},
        {"oppo", false, true},
        {"common", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        UseChannel(c.channel);
        SDKUseUI* ui = StartedOverlay();
        ui->openExitPanel();
        EXPECT_TRUE(ExitPanelOpen(*ui));
        EXPECT_EQ(sw::Time::timeScale(), 0.0f);
        const auto ads = CallsOf("OpenAd");
        // A fatal check, because ads[0] is read next and must exist.
        ASSERT_EQ(ads.size(), c.interstitial ? 1u : 0u);
        if (c.interstitial) {
            EXPECT_EQ(ads[0].placement, "exit_game");
        }
        EXPECT_EQ(NativesShown(*sdk),
                  c.nativeAd ? std::vector<std::string>{"load_msg"} : std::vector<std::string>{});
        EXPECT_FALSE(sdk->overlay().bannerVisible());
        if (c.nativeAd) {
            EXPECT_EQ(sdk->overlay().nativeAds()[0].area, ui->LoadMsgRect())
                << "load_msg fills LoadMsgIMG";
        }
        sw::DestroyImmediate(ui->gameObject());
        // No frame runs after the panel opens, so the interstitial's result never arrives to clear
        // isShowAd. Left set, the flags would make the next channel skip its interstitial and
        // treat load_msg as already open.
        SdkController::isYsAdOpen = SdkController::isShowAd = false;
    }
}

TEST_F(SDKUseUITest, CancelResumesAndBringsMiniVideoBackOnlyIfItWasUp) {
    for (const bool miniVideoBefore : {true, false}) {
        SCOPED_TRACE(miniVideoBefore ? "mini_video up" : "mini_video down");
        UseChannel("oppo");
        SDKUseUI* ui = StartedOverlay();
        // With true this puts mini_video on screen; with false it records that none was up. The
        // panel has to find this state before Escape is pressed.
        SdkController::OpenYsAdWhenRead(miniVideoBefore, false);
        PressKey(sw::KeyCode::Escape);
        // A second press while the panel is up must not forget what was on screen.
        PressKey(sw::KeyCode::A);
        EXPECT_EQ(NativesShown(*sdk), std::vector<std::string>{"load_msg"});

        // Cancelling has to undo the swap: load_msg closes, the banner returns, and mini_video
        // comes back in the first pass but not in the second.
        ui->cancelBtn->Press();
        EXPECT_FALSE(ExitPanelOpen(*ui));
        EXPECT_EQ(sw::Time::timeScale(), 1.0f);
        EXPECT_EQ(NativesShown(*sdk), miniVideoBefore ? std::vector<std::string>{"mini_video"}
                                                      : std::vector<std::string>{});
        EXPECT_TRUE(sdk->overlay().bannerVisible()) << "the banner comes back with load_msg gone";
        EXPECT_EQ(Calls("Quit"), 0u);
        sw::DestroyImmediate(ui->gameObject());
        // The next pass gets a new SDK with no ads on screen, but these flags are static and would
        // still describe the old one.
        SdkController::isYsAdOpen = SdkController::isOpenAdWhenRead = false;
    }
}

// A game paused by the option menu, the consent window or the debug panel stays paused
// under them when the exit panel is cancelled; a slowed clock gets its speed back.
TEST_F(SDKUseUITest, CancelRestoresTheClockSpeedThePanelFound) {
    SDKUseUI* ui = StartedOverlay();
    // The values 0 and 0.5 catch a cancel that simply sets the clock to 1. All three are exact in
    // binary, so comparing them for equality is sound.
    for (const float before : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(before);
        sw::Time::SetTimeScale(before);
        // At speed 0 the key must still work, so handling it cannot depend on scaled time.
        PressKey(sw::KeyCode::Escape);
        ASSERT_TRUE(ExitPanelOpen(*ui));
        EXPECT_EQ(sw::Time::timeScale(), 0.0f);
        PressKey(sw::KeyCode::A);  // pressed again while open: the first speed is kept
        ui->cancelBtn->Press();
        EXPECT_FALSE(ExitPanelOpen(*ui));
        EXPECT_EQ(sw::Time::timeScale(), before);
    }
    sw::Time::SetTimeScale(1.0f);
}

TEST_F(SDKUseUITest, ExitQuitsThroughTheSdkAndTheQuitSavesAppData) {
    SDKUseUI* ui = StartedOverlay();
    int saves = 0;
    // The counter sees how often AppData is saved, and the store key checked at the end shows that
    // a save also writes the record.
    AppData::Instance().SaveGameDataHandler = [&] { ++saves; };
    PressKey(sw::KeyCode::A);
    ui->exitBtn->Press();
    // No frame is stepped after the press, so the SDK call, the quit request and the single save
    // must all happen within it.
    EXPECT_EQ(Calls("Quit"), 1u);
    EXPECT_TRUE(sw::Application::isQuitRequested());
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(store.HasKey(AppData::kKey));
}

TEST_F(SDKUseUITest, AppDataIsSavedWhenFocusIsLostAndOnQuitOnly) {
    SDKUseUI* ui = StartedOverlay();
    int saves = 0;
    AppData::Instance().SaveGameDataHandler = [&] { ++saves; };
    struct Step {
        const char* what;
        void (*act)();
        int saves;
    };
    // The numbers are running totals, not saves per step: losing focus adds one each time (1, then
    // 2), regaining it adds none, the first quit makes 3 and a repeated quit leaves it at 3.
    const Step steps[] = {
        {"focus lost", [] { sw::ApplicationFocus::Report(false); }, 1},
        {"focus back", [] { sw::ApplicationFocus::Report(true); }, 1},
        {"lost again", [] { sw::ApplicationFocus::Report(false); }, 2},
        {"quitting", [] { sw::ApplicationQuit::Report(); }, 3},
        {"quitting again", [] { sw::ApplicationQuit::Report(); }, 3},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(saves, s.saves) << s.what;
    }
    EXPECT_TRUE(store.HasKey(AppData::kKey));

    // A destroyed overlay no longer listens.
    sw::ApplicationFocus::Report(true);
    // Focus was given back just before, so the report that follows is a real loss of focus and
    // would raise the count if the overlay were still listening.
    sw::DestroyImmediate(ui->gameObject());
    sw::ApplicationFocus::Report(false);
    EXPECT_EQ(saves, 3);
}

TEST_F(SDKUseUITest, ATipVanishesAfterOneSecondOfRealTimeEvenWhilePaused) {
    SDKUseUI* ui = StartedOverlay();
    // With the clock stopped, scaled time does not advance, so a tip timed by it would never
    // vanish.
    sw::Time::SetTimeScale(0.0f);
    ui->creatShowTips("金币不足！");
    engine.Step(kDt);
    engine.Step(kDt);
    // This tip starts at 0.5 s. The first is due at 1.0 s, after the fourth step, and this one at
    // 1.5 s, after the sixth, so each needs its own timer.
    ui->creatShowTips("广告未加载......");
    EXPECT_EQ(Tips(*ui), (std::vector<std::string>{"金币不足！", "广告未加载......"}))
        << "two tips within a second overlap";
    engine.Step(kDt);
    EXPECT_EQ(Tips(*ui).size(), 2u) << "0.75 s";
    engine.Step(kDt);
    EXPECT_EQ(Tips(*ui), std::vector<std::string>{"广告未加载......"}) << "the first after 1 s";
    engine.Step(kDt);
    EXPECT_EQ(Tips(*ui).size(), 1u);
    engine.Step(kDt);
    EXPECT_TRUE(Tips(*ui).empty()) << "the second after its own second";
}

TEST_F(SDKUseUITest, TheOverlayServesTheBridgeTipsAreasAndBannerMirror) {
    SDKUseUI* ui = StartedOverlay();
    EXPECT_EQ(SdkController::UseUI(), ui);

    sdk->setting().NotReadyPlacements = {"shop_mfzs"};
    std::vector<bool> results;
    // The request fails before the call returns, and its tip travels through the bridge to the
    // registered overlay, which shows it as a ShowTips child.
    SdkController::creatVideoAd("shop_mfzs", [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(Tips(*ui), std::vector<std::string>{"广告未加载......"});

    SdkController::OpenYsAdWhenRead(true, false);
    ASSERT_EQ(sdk->overlay().nativeAds().size(), 1u);
    const sw::ScreenRect mini = sdk->overlay().nativeAds()[0].area;
    EXPECT_EQ(mini, ui->MiniVideoRect());
    // The area is checked against the image itself as well as MiniVideoRect, so a wrong conversion
    // inside that method cannot pass by agreeing with itself.
    const sw::Rect expected = ui->MiniVideoIMG->screenRect();
    EXPECT_EQ(mini, (sw::ScreenRect{expected.x, expected.y, expected.width, expected.height}));
    // Two empty rectangles would also compare equal; this rules that out.
    EXPECT_GT(mini.width, 0.0f);

    SdkController::showcAdBanner(true);
    EXPECT_TRUE(ui->isshowBanner);
    SdkController::showcAdBanner(false);
    EXPECT_FALSE(ui->isshowBanner);
}

TEST_F(SDKUseUITest, ASecondOverlayRemovesItselfAndTheFirstStaysRegistered) {
    SDKUseUI* first = StartedOverlay();
    SDKUseUI* second = CreateOverlay();
    // No frame has run since the second overlay was created, so it must switch itself off while
    // being instantiated.
    EXPECT_FALSE(second->gameObject()->activeSelf());
    // After this frame the second overlay is expected to be destroyed, not just inactive, so its
    // pointer must not be used any more.
    engine.Step(kDt);
    EXPECT_EQ(SDKUseUI::Instance.Get(), first);
    EXPECT_EQ(SdkController::UseUI(), first);
    // ServerManager sits on the same object as the overlay, so a duplicate overlay must not take
    // over that registration either.
    EXPECT_EQ(ServerManager::Instance.Get(), first->GetComponent<ServerManager>());
    EXPECT_EQ(sw::Scenes().FindObjectsOfType<SDKUseUI>(true).size(), 1u);

    // The overlay survives a scene load.
    sw::test::AssetFolder assets;
    assets.Write("scenes/Other.json", R"({"objects": [{"name": "Thing"}]})");
    ASSERT_NE(sw::Scenes().LoadScene("Other"), nullptr);
    engine.Step(kDt);
    EXPECT_EQ(SDKUseUI::Instance.Get(), first);
    EXPECT_EQ(SdkController::UseUI(), first);
}

TEST_F(SDKUseUITest, DebugButtonShowsOnTestBuildsAndOpensTheDebugPanel) {
    struct Case {
        const char* projectId;
        bool development;
        bool shown;
    };
    // Project 333351 counts as a test build by itself, while project 1 needs the development flag.
    // Both values are set before the overlay starts, since the button is checked right after its
    // first frame.
    const Case cases[] = {{"333351", false, true}, {"1", true, true}, {"1", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.projectId);
        sdk->setting().ProjectId = c.projectId;
        SdkController::SetInDevelopmentEnvironment(c.development);
        SDKUseUI* ui = StartedOverlay();
        EXPECT_EQ(ui->debugBtn->gameObject()->activeSelf(), c.shown);
        if (c.shown) {
            ui->debugBtn->Press();
            EXPECT_TRUE(ui->debugpenl->activeSelf());
            ui->debugDialogBtn->Press();
            EXPECT_EQ(Calls("OpenDebugDialog"), 1u);
            ui->debugCloseBtn->Press();
            EXPECT_FALSE(ui->debugpenl->activeSelf());
        }
        sw::DestroyImmediate(ui->gameObject());
        // The SDK is kept across cases, so without this the second case would count two
        // OpenDebugDialog calls.
        sdk->ClearCalls();
    }
}

TEST_F(SDKUseUITest, MoreGamesButtonIsOnlyForOppo) {
    for (const char* channel : {"oppo", "oppo2", "vivo", "common"}) {
        SCOPED_TRACE(channel);
        UseChannel(channel);
        // A prefix test, so oppo2 counts as oppo. On the other channels ShowMoreBtn(true) must
        // leave the button hidden.
        const bool oppo = std::string(channel).rfind("oppo", 0) == 0;
        SDKUseUI* ui = StartedOverlay();
        ui->ShowMoreBtn(true);
        EXPECT_EQ(ui->MoreBtn_op->gameObject()->activeSelf(), oppo);
        if (oppo) {
            ui->MoreBtn_op->Press();
            EXPECT_EQ(Calls("OpenMoreGames"), 1u);
            ui->openExitPanel();
            EXPECT_FALSE(ui->MoreBtn_op->gameObject()->activeSelf()) << "the exit panel hides it";
        }
        sw::DestroyImmediate(ui->gameObject());
        // On oppo the exit panel opened load_msg and set this flag. isShowAd needs no reset,
        // because oppo gets no exit interstitial.
        SdkController::isYsAdOpen = false;
    }
}

TEST_F(SDKUseUITest, PlayAgainPanelRunsItsCallbackOnceAndCloses) {
    SDKUseUI* ui = StartedOverlay();
    int calls = 0;
    ui->OpenAgainPlayePanel([&] { ++calls; });
    AgianPlayAd* panel = ui->m_againplaypanel.Get();
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    engine.Step(kDt);
    panel->okBtn->Press();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(panel->Callback_);
    // Called directly because the panel is now inactive. The callback has been dropped, so the
    // handler must cope with an empty one and run nothing.
    panel->OnOkButon();
    EXPECT_EQ(calls, 1);
}

TEST_F(SDKUseUITest, StartingTheOverlayStartsTheBackgroundMusic) {
    ASSERT_NE(sw::Instantiate("MusicManager"), nullptr);
    engine.Step(kDt);
    MusicManager* music = MusicManager::instance_sound.Get();
    // The music manager has already run a frame and is still silent, so the playing seen later
    // comes from the overlay's start.
    EXPECT_FALSE(music->musicAudio->isPlaying());
    StartedOverlay();
    EXPECT_TRUE(music->musicAudio->isPlaying());
    EXPECT_EQ(music->musicAudio->clip()->name(), "BgmMain");
}

TEST_F(SDKUseUITest, EveryPublisherTemplateBuilds) {
    sw::LogCapture cap;
    for (const char* name :
         {"UI/SDKUseUI", "UI/ShowTips", "UI/SimulatedAdOverlay", "UI/SimulatedNativeAd",
          "UI/UserAgreementButton", "UI/PrivacyPolicyButton", "UI/ContactLabel",
          "UI/ChannelContactLabel", "UI/AdLogo"})
        EXPECT_NE(sw::Instantiate(name), nullptr) << name;
    // The capture spans both building and this first frame, so an error logged by either one fails
    // the test.
    engine.Step(kDt);
    EXPECT_EQ(cap.Count(sw::LogLevel::Error), 0u);
}

}  // namespace
