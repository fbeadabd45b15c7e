/*
 * Plays the background swap of a gate frame by frame, reading which backgrounds are active and the
 * alpha of their "_ADDColor". Each test starts an engine, builds three backgrounds, attaches the
 * changer and steps once, so the start state is set before a gate is passed. After a gate call the
 * colours change over the following frames, while a reset acts at once. At 60 frames a second the
 * wash-out takes 18 frames, the swap shows by frame 30 and the fade-in is over by frame 49.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/DebugOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/stage/BGChangerOnGate.h"
#include "support/Restore.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// root must stay the first member: members initialise in declaration order, and Make parents each
// background to it.
struct Backgrounds {
    sw::GameObject* root = sw::GameObject::Create("Background");
    sw::GameObject* sea = Make("Sea", true);
    sw::GameObject* cloud = Make("Cloud", true);
    sw::GameObject* lava = Make("Lava", true);
    BGChangerOnGate* changer = nullptr;

    sw::GameObject* Make(const char* name, bool wash) {
        auto* go = sw::GameObject::Create(name, root->transform());
        auto* r = go->AddComponent<sw::MeshRenderer>();
        // Each background has its own material, so washing one cannot alter another. Its alpha of
        // 0.5 is neither 0 nor 1, so the start state passes only if the changer wrote it.
        auto washed = std::make_shared<sw::Material>(name, "Unlit/AddColor");
        if (wash) washed->SetColor("_ADDColor", sw::Color(0.2f, 0.3f, 0.4f, 0.5f));
        // A second material without the property is left alone.
        auto plain = std::make_shared<sw::Material>("Plain", "Standard");
        r->SetSharedMaterials({washed, plain});
        return go;
    }
    void Attach() {
        changer = root->AddComponent<BGChangerOnGate>();
        changer->_baseBG.Reset(sea);
        changer->_goodGateBG.Reset(cloud);
        changer->_badGateBG.Reset(lava);
    }
    static float Alpha(sw::GameObject* bg) {
        return bg->GetComponent<sw::MeshRenderer>()->materials()[0]->GetColor("_ADDColor").a;
    }
    static bool Plain(sw::GameObject* bg) {
        return !bg->GetComponent<sw::MeshRenderer>()->materials()[1]->HasProperty("_ADDColor");
    }
    void ExpectStartState() const {
        EXPECT_TRUE(sea->activeSelf());
        EXPECT_FALSE(cloud->activeSelf());
        EXPECT_FALSE(lava->activeSelf());
        EXPECT_FLOAT_EQ(Alpha(sea), 0.0f);
        EXPECT_FLOAT_EQ(Alpha(cloud), 1.0f);
        EXPECT_FLOAT_EQ(Alpha(lava), 1.0f);
    }
};

TEST(BGChangerOnGate, StartsWithTheBaseShownUnwashedAndTheGateBackgroundsHiddenWashed) {
    sw::Engine engine;
    Backgrounds bg;
    bg.cloud->SetActive(false);  // hidden in the scene: still gathered
    bg.Attach();
    engine.Step(kDt);
    bg.ExpectStartState();
    // The cloud's single renderer carries both materials, so the plain one is gathered too.
    EXPECT_EQ(bg.changer->_goodBGMats.size(), 2u);
    const sw::Color wash =
        bg.sea->GetComponent<sw::MeshRenderer>()->materials()[0]->GetColor("_ADDColor");
    EXPECT_EQ(wash, sw::Color(1, 1, 1, 0));
    EXPECT_TRUE(Backgrounds::Plain(bg.sea) && Backgrounds::Plain(bg.cloud));
}

TEST(BGChangerOnGate, WithTheOptionOffGatesChangeNothing) {
    const sw::test::Restore<bool> off(DebugOptions::Current().PassGateAndBGChange, false);
    sw::Engine engine;
    Backgrounds bg;
    bg.Attach();
    engine.Step(kDt);
    // Set against the option, so the check below shows that the gate call itself clears the flag.
    bg.changer->_flagDebugMenu = true;
    bg.changer->BGChangeGoodGate();
    EXPECT_FALSE(bg.changer->_flagDebugMenu);
    bg.changer->BGChangeBadGate();
    // 90 frames are 1.5 s, longer than a whole swap, so one started despite the option would show.
    engine.StepFrames(90, kDt);
    bg.ExpectStartState();
}

TEST(BGChangerOnGate, GoodGateWashesOutHoldsAndFadesTheCloudsIn) {
    const sw::test::Restore<bool> on(DebugOptions::Current().PassGateAndBGChange, true);
    sw::Engine engine;
    Backgrounds bg;
    bg.Attach();
    engine.Step(kDt);

    bg.changer->BGChangeGoodGate();
    EXPECT_TRUE(bg.changer->_flagDebugMenu);
    EXPECT_FLOAT_EQ(Backgrounds::Alpha(bg.sea), 0.0f);  // the first value comes next frame
    engine.Step(kDt);
    // One frame of a 0.3 s ramp: (1/60) / 0.3 = 0.056. The next 17 frames make 18, which is alpha
    // 1.
    EXPECT_NEAR(Backgrounds::Alpha(bg.sea), kDt / 0.3f, 1e-4f);
    engine.StepFrames(17, kDt);  // 0.3 s
    EXPECT_NEAR(Backgrounds::Alpha(bg.sea), 1.0f, 1e-4f);
    EXPECT_TRUE(bg.sea->activeSelf());
    EXPECT_FALSE(bg.cloud->activeSelf());

    engine.StepFrames(12, kDt);  // 0.5 s: the clouds appear from white, the sea goes
    EXPECT_TRUE(bg.cloud->activeSelf());
    EXPECT_FALSE(bg.sea->activeSelf());
    EXPECT_FLOAT_EQ(Backgrounds::Alpha(bg.cloud), 1.0f);
    engine.StepFrames(19, kDt);
    EXPECT_FLOAT_EQ(Backgrounds::Alpha(bg.cloud), 0.0f);
    EXPECT_FALSE(bg.lava->activeSelf());

    bg.changer->ResetBackGrounds();
    bg.ExpectStartState();
}

// Each gate hides the base and shows its own background but leaves the other gate's alone. The 60
// frames (1 s) let the first swap finish before the second starts.
TEST(BGChangerOnGate, GoodAfterBadLeavesBothShownUntilReset) {
    const sw::test::Restore<bool> on(DebugOptions::Current().PassGateAndBGChange, true);
    sw::Engine engine;
    Backgrounds bg;
    bg.Attach();
    engine.Step(kDt);
    bg.changer->BGChangeBadGate();
    engine.StepFrames(60, kDt);
    bg.changer->BGChangeGoodGate();
    engine.StepFrames(60, kDt);
    EXPECT_TRUE(bg.lava->activeSelf());
    EXPECT_TRUE(bg.cloud->activeSelf());
    bg.changer->ResetBackGrounds();
    bg.ExpectStartState();
}

TEST(BGChangerOnGate, ResetDuringTheHoldStopsTheSwap) {
    const sw::test::Restore<bool> on(DebugOptions::Current().PassGateAndBGChange, true);
    sw::Engine engine;
    Backgrounds bg;
    bg.Attach();
    engine.Step(kDt);
    bg.changer->BGChangeBadGate();
    engine.StepFrames(10, kDt);  // washing out
    bg.changer->ResetBackGrounds();
    // Long enough for a sequence that survived the reset to show the lava and hide the sea.
    engine.StepFrames(60, kDt);
    bg.ExpectStartState();
}

TEST(BGChangerOnGate, ARampWithoutDurationSetsNothing) {
    sw::Engine engine;
    Backgrounds bg;
    bg.Attach();
    engine.Step(kDt);
    // The target alpha is 1 while the sea stands at 0, so a write by the zero-length ramp would
    // show.
    bg.changer->StartCoroutine(bg.changer->SetColorMatsWithTime(
        bg.changer->_baseBGMats, "_ADDColor", sw::Color(1, 0, 0, 1), 0.0f, false));
    engine.StepFrames(3, kDt);
    EXPECT_FLOAT_EQ(Backgrounds::Alpha(bg.sea), 0.0f);
    EXPECT_TRUE(BGChangerOnGate::GetMatsInObj(nullptr).empty());
}

}  // namespace
