/*
 * Plays the skin windows through the HUD as a player would, by pressing buttons, tabs and cells,
 * and checks what is shown, saved and worn. The bread and face pages are two windows of the same
 * type, of which one at most is open. Opening one hides the home screen, which returns only after
 * the fade on closing, so frames are stepped before the result is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../flow/FlowTestWorld.h"
#include "data/ConfigData.h"
#include "data/Data.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/runner/Player.h"
#include "game/skins/SkinIcon.h"
#include "game/skins/SkinSelectWindow.h"

namespace {

class SkinHudTest : public FlowTestWorld {
protected:
    void SetUp() override { ASSERT_TRUE(Boot()); }

    static SkinSelectWindow* Bread() { return Hud()->SkinPage.Get(); }
    static SkinSelectWindow* Faces() { return Hud()->GoalPage.Get(); }
    static bool Shown(const SkinSelectWindow* w) {
        return w && w->gameObject()->activeInHierarchy();
    }
    static void Press(const sw::Ref<sw::GameObject>& go) {
        go.Get()->GetComponent<sw::Button>()->Press();
    }
    static void Press(const sw::Ref<sw::Button>& button) { button.Get()->Press(); }
};

TEST_F(SkinHudTest, TheSkinButtonOpensTheBreadPageAndTheTabsSwitchPages) {
    // The second round starts where the first ended, so its opening checks also prove that the
    // pages were closed properly.
    for (const bool faces : {false, true}) {
        SCOPED_TRACE(faces);
        ConfigData::SetLocalValue(Config::EnableGoalFaceSkin, faces);
        ASSERT_FALSE(Shown(Bread()));
        ASSERT_FALSE(Shown(Faces()));
        Press(Hud()->SkinButton);
        EXPECT_TRUE(Shown(Bread()));
        EXPECT_FALSE(Shown(Faces()));
        EXPECT_EQ(Visible(Hud()->GoalFaceTab), faces);
        EXPECT_FALSE(Visible(Hud()->PlayButton));
        EXPECT_FALSE(Visible(Hud()->SkinButton));
        EXPECT_FALSE(Visible(Hud()->TutorialInfo));
        Step(15);

        // The face page is reached only through its tab, which the tuning may hide.
        Press(Bread()->GoalTab);
        // With faces off, the press on the hidden tab must change nothing: the bread page stays
        // open.
        EXPECT_EQ(Shown(Bread()), !faces);
        EXPECT_EQ(Shown(Faces()), faces);
        if (faces) {
            EXPECT_EQ(Faces()->PageIndex(), 0);
            Press(Faces()->SkinTab);
            EXPECT_TRUE(Shown(Bread()));
            EXPECT_FALSE(Shown(Faces()));
        }

        // Closing fades out, then the home screen comes back.
        Press(Bread()->CloseButton);
        // Read before any frame is stepped: the home screen must stay hidden while the page fades.
        EXPECT_FALSE(Visible(Hud()->PlayButton));
        Step(15);
        EXPECT_FALSE(Shown(Bread()));
        EXPECT_TRUE(Visible(Hud()->PlayButton));
        EXPECT_TRUE(Visible(Hud()->SkinButton));
        EXPECT_TRUE(Visible(Hud()->TutorialInfo));
    }
}

TEST_F(SkinHudTest, BuyingAndSelectingABreadDressesTheRunnerAtOnce) {
    Data::SetCoin(1000);
    Press(Hud()->SkinButton);
    SkinSelectWindow* w = Bread();
    ASSERT_TRUE(Shown(w));
    Press(w->UnlockButton);
    EXPECT_EQ(Data::Coin(), 1000 - 300);
    EXPECT_EQ(Hud()->CoinText.Get()->text(), "700");
    // The new bread is taken from the end of the owned list, where a purchase adds it.
    const std::string bought = Data::Skin().HaveSkin.back();
    ASSERT_NE(bought, "BREAD_01");

    SkinIcon* cell = nullptr;
    // Searched by id, because the position of the bought bread in the window is not known
    // beforehand. Empty references are skipped.
    for (const sw::Ref<SkinIcon>& ref : w->SkinIconList)
        if (ref.Get() && ref.Get()->ItemID() == bought) cell = ref.Get();
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->IsLock());
    // Buying and wearing are separate steps here: the test clicks the cell as a player would and
    // then expects it to be the selected skin.
    cell->Toggle.Get()->OnPointerClick({});
    EXPECT_EQ(Data::SelectSkin(), bought);
    // One frame lets the runner swap its model. Exactly one child must remain, so the old slice
    // has to be gone and not just covered.
    Step();
    const sw::Transform* upper = Runner()->UpToastRoot.Get();
    ASSERT_NE(upper, nullptr);
    ASSERT_EQ(upper->childCount(), 1u);
    EXPECT_EQ(upper->GetChild(0)->gameObject()->name(), bought + "_Top");
}

}  // namespace
