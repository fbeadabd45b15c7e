/*
 * Drives a small HUD through button presses, direct calls, a game event and frame steps, then
 * reads back which objects are active, the label text and the alpha of the canvas groups. The
 * fixture wires the references while the root is inactive, then activates it and runs one frame,
 * so each test starts with a HUD that is already awake. The display flag belongs to the whole
 * process, not to the fixture, so its value is held for the length of a test.
 */
#include <gtest/gtest.h>

#include "data/DebugOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/GameEventManager.h"
#include "support/Restore.h"
#include "ui/HudManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A HUD built in code: its two canvas groups, buttons and labels, without a game controller.
class HudManagerTest : public ::testing::Test {
protected:
    HudManagerTest() {
        sw::GameObject* root = sw::GameObject::Create("HUD");
        main = root->AddComponent<sw::CanvasGroup>();
        setting =
            sw::GameObject::Create("Setting", root->transform())->AddComponent<sw::CanvasGroup>();
        play = Button("PlayButton", root);
        next = Button("NextButton", root);
        continueButton = Button("ContinueButton", root);
        skin = Button("SkinButton", root);
        tutorial = sw::GameObject::Create("TutorialInfo", root->transform());
        level = sw::GameObject::Create("LevelText", root->transform())->AddComponent<sw::Text>();
        // Inactive so that the references are in place before it wakes, as from a scene.
        root->SetActive(false);
        hud = root->AddComponent<HudManager>();
        hud->MainCanvasGroup.Reset(main);
        hud->SettingCanvasGroup.Reset(setting);
        // The buttons are handed over as their GameObjects, the groups and the label as
        // components.
        hud->PlayButton.Reset(play->gameObject());
        hud->NextButton.Reset(next->gameObject());
        hud->ContinueButton.Reset(continueButton->gameObject());
        hud->SkinButton.Reset(skin->gameObject());
        hud->TutorialInfo.Reset(tutorial);
        hud->LevelText.Reset(level);
        // Waking happens here, with every reference set. The step after it gives the HUD one frame
        // before a test looks at it.
        root->SetActive(true);
        engine.Step(kDt);
    }

    static sw::Button* Button(const char* name, sw::GameObject* parent) {
        return sw::GameObject::Create(name, parent->transform())->AddComponent<sw::Button>();
    }

    // Declared before the engine and therefore destroyed after it, so the flag is held until the
    // engine has gone.
    sw::test::Restore<bool> displayUI_{DebugOptions::Current().DisplayUI};
    // Members are built before the constructor body runs, so the objects created there already
    // have an engine to live in. The raw pointers below own nothing.
    sw::Engine engine;
    HudManager* hud = nullptr;
    sw::CanvasGroup* main = nullptr;
    sw::CanvasGroup* setting = nullptr;
    sw::Button* play = nullptr;
    sw::Button* next = nullptr;
    sw::Button* continueButton = nullptr;
    sw::Button* skin = nullptr;
    sw::GameObject* tutorial = nullptr;
    sw::Text* level = nullptr;
};

// Makes no call of its own: the state checked is what the activation and the single frame in the
// constructor left.
TEST_F(HudManagerTest, FirstActiveShowsOnlyThePlayButton) {
    EXPECT_TRUE(play->gameObject()->activeSelf());
    EXPECT_FALSE(next->gameObject()->activeSelf());
    EXPECT_FALSE(continueButton->gameObject()->activeSelf());
}

TEST_F(HudManagerTest, ButtonsReachTheirCallbackListsOnlyOnceSubscribed) {
    // Nobody listens yet: a press does nothing.
    play->Press();
    int starts = 0, nexts = 0, continues = 0;
    hud->OnClickStartButtonEvent.Add([&] { ++starts; });
    hud->OnClickNextButtonEvent.Add([&] { ++nexts; });
    hud->OnClickContinueButtonEvent.Add([&] { ++continues; });
    // The next and continue buttons start inactive, so they are opened before they are pressed.
    hud->OpenNextButton();
    hud->OpenContinueButton();
    play->Press();
    next->Press();
    continueButton->Press();
    continueButton->Press();
    // The press made before anyone subscribed is not kept for later, so only the second one
    // counts.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(continues, 2);
}

TEST_F(HudManagerTest, DisplayUIOffMakesBothGroupsTransparentEveryFrame) {
    DebugOptions::Current().DisplayUI = false;
    for (int i = 0; i < 3; ++i) {
        // Raised again in each round, so a HUD that cleared the alpha only once, when the flag
        // changed, would fail in the second round.
        main->SetAlpha(1.0f);
        engine.Step(kDt);
        EXPECT_EQ(main->alpha(), 0.0f);
        EXPECT_EQ(setting->alpha(), 0.0f);
    }
    // Nothing here sets the alpha back. The HUD itself must raise both groups to 1 within one
    // frame.
    DebugOptions::Current().DisplayUI = true;
    engine.Step(kDt);
    EXPECT_EQ(main->alpha(), 1.0f);
    EXPECT_EQ(setting->alpha(), 1.0f);
}

TEST_F(HudManagerTest, ClosingTheSkinWindowReopensTheHomeScreen) {
    // All three are closed first, so that the checks below can only pass if the event opens them
    // again. No frame is stepped, so the event has to be handled during SendEvent.
    hud->ClosePlayButton();
    hud->CloseSkinButton();
    hud->CloseTutorialInfo();
    GameEventManager::SendEvent(GameEventType::NotificationCloseSkinWindow);
    EXPECT_TRUE(play->gameObject()->activeSelf());
    EXPECT_TRUE(skin->gameObject()->activeSelf());
    EXPECT_TRUE(tutorial->activeSelf());
}

TEST_F(HudManagerTest, NumbersAreShownAsTheyAre) {
    // Zero and a negative number are included to show that nothing is clamped, padded or left
    // blank.
    for (int value : {0, 7, 120, -3}) {
        hud->UpdateLevel(value);
        EXPECT_EQ(level->text(), std::to_string(value));
    }
}

}  // namespace
