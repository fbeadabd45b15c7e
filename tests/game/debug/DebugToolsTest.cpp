/*
 * Builds small scenes by hand to test the debug components: capture mode, the face preview
 * buttons, the overlay that lists config values, and the debug window. Each test creates objects,
 * fills in the references that a scene file would normally supply, then steps frames so that the
 * components can set themselves up before anything is pressed or switched. Capture mode and the
 * config values live in the preference store and the advertisement flag is a static, so these
 * outlast the objects that use them. The overlay also depends on whether the device is online.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../data/DataTestEnvironment.h"
#include "data/CheckRemoteConfigItem.h"
#include "data/ConfigData.h"
#include "debug/DebugCaptureMode.h"
#include "debug/DebugFaceButton.h"
#include "debug/DebugFaceManager.h"
#include "debug/DebugScript.h"
#include "debug/EnableProdDebug.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "publisher/SdkController.h"
#include "support/EngineWorld.h"

namespace {

class DebugToolsTest : public DataTestEnvironment {
protected:
    static void Step(int frames = 1) { sw::test::StepFrames(frames); }

    // A prop with a mesh renderer on itself and on an inactive child.
    static sw::GameObject* Prop(const char* name) {
        // The inactive child is there to catch code that visits only active objects when it
        // switches renderers.
        sw::GameObject* prop = sw::GameObject::Create(name);
        prop->AddComponent<sw::MeshRenderer>();
        sw::GameObject* child = sw::GameObject::Create("Child", prop->transform());
        child->AddComponent<sw::MeshRenderer>();
        child->SetActive(false);
        return prop;
    }
    static bool RenderersOn(sw::GameObject* object) {
        // The true argument includes inactive children, without which the child made by Prop()
        // would be skipped. An object with no renderers counts as on.
        for (sw::MeshRenderer* r : object->GetComponentsInChildren<sw::MeshRenderer>(true))
            if (!r->enabled()) return false;
        return true;
    }
};

TEST_F(DebugToolsTest, CaptureModeHidesItsObjectsButNotItself) {
    sw::GameObject* a = Prop("A");
    sw::GameObject* b = Prop("B");
    sw::GameObject* holder = Prop("Holder");
    auto* capture = holder->AddComponent<DebugCaptureMode>();
    // Besides two ordinary props, the list holds the component's own object and an empty
    // reference. The first must be left alone and the second passed over.
    capture->disableObjects = {sw::Ref<sw::GameObject>(a),
                               sw::Ref<sw::GameObject>(b),
                               sw::Ref<sw::GameObject>(holder),
                               {}};
    // Lets the component start before the mode changes, so the change reaches it as an event in a
    // running scene.
    Step();

    DebugCaptureMode::SetCaptureMode(true);
    EXPECT_EQ(store().GetInt(DebugCaptureMode::kPrefsKey), 1);
    // Both the object and its renderers go off, including the renderer on the inactive child.
    for (sw::GameObject* o : {a, b}) {
        EXPECT_FALSE(o->activeSelf()) << o->name();
        EXPECT_FALSE(RenderersOn(o)) << o->name();
    }
    // The holder stays visible although it is on its own list.
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_TRUE(RenderersOn(holder));

    DebugCaptureMode::SetCaptureMode(false);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(RenderersOn(a));
    EXPECT_FALSE(DebugCaptureMode::CaptureMode());

    // Disabled, it no longer listens.
    capture->SetEnabled(false);
    // The props were just switched back on, so an active prop here means that the disabled
    // component did not react.
    DebugCaptureMode::SetCaptureMode(true);
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(DebugToolsTest, CaptureModeStoredOnAppliesWhenFirstActiveAndSurvivesARestart) {
    // No component exists yet, so this only stores the mode; after the restart it has to come from
    // the store.
    DebugCaptureMode::SetCaptureMode(true);
    Restart();
    EXPECT_TRUE(DebugCaptureMode::CaptureMode());
    sw::GameObject* prop = Prop("Prop");
    // The list is filled after AddComponent returns. Applying the stored mode inside that call
    // would find an empty list, so the prop stays active until the first frame.
    sw::GameObject::Create("Capture")->AddComponent<DebugCaptureMode>()->disableObjects = {
        sw::Ref<sw::GameObject>(prop)};
    EXPECT_TRUE(prop->activeSelf());
    Step();
    EXPECT_FALSE(prop->activeSelf());
    // Any stored number but 1 reads as off.
    store().SetInt(DebugCaptureMode::kPrefsKey, 2);
    // The number was written straight to the store, so the getter has to read it there; a
    // remembered flag would still say on.
    EXPECT_FALSE(DebugCaptureMode::CaptureMode());
}

TEST_F(DebugToolsTest, FacePreviewButtonsCycleAndReportTheirSetup) {
    sw::GameObject* canvas = sw::GameObject::Create("Canvas");
    sw::GameObject* face = sw::GameObject::Create("Face");
    auto* animator = face->AddComponent<sw::Animator>();
    auto* manager = sw::GameObject::Create("Manager")->AddComponent<DebugFaceManager>();
    // The manager gets only the canvas and the animator, and has to find the buttons below the
    // canvas itself.
    manager->_rootCanvas.Reset(canvas);
    manager->_animator.Reset(animator);
    std::vector<sw::GameObject*> bgs;
    for (const char* name : {"Sea", "Sky", "Lava"}) {
        bgs.push_back(sw::GameObject::Create(name));
        manager->BackGrounds.emplace_back(bgs.back());
    }
    // Leaves only the first background active, which is where the cycle below starts.
    bgs[1]->SetActive(false);
    bgs[2]->SetActive(false);
    auto* button =
        sw::GameObject::Create("Button", canvas->transform())->AddComponent<DebugFaceButton>();
    button->_triggerName = "result_hot";
    Step();
    // The button was given nothing but a trigger name; its animator and manager were filled in
    // during the step.
    ASSERT_EQ(button->Animator.Get(), animator);
    ASSERT_EQ(button->DebugFaceManager.Get(), manager);

    button->OnClickFaceButton();
    EXPECT_EQ(animator->LastTriggers().back(), "result_hot");

    // Sea -> Sky -> Lava -> Sea.
    for (int expected : {1, 2, 0}) {
        button->ChangeBackGround();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bgs[static_cast<size_t>(i)]->activeSelf(), i == expected) << expected;
    }

    sw::LogCapture log;
    // No stage is set yet, so the press logs an error and changes nothing else. Once one is set,
    // each press flips it: off, then on.
    button->DisplayStage();
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error, DebugFaceButton::kNoStageError));
    sw::GameObject* stage = sw::GameObject::Create("Stage");
    manager->Stage.Reset(stage);
    button->DisplayStage();
    EXPECT_FALSE(stage->activeSelf());
    button->DisplayStage();
    EXPECT_TRUE(stage->activeSelf());

    // With no backgrounds there is no next index to move to, so the press has to report an error.
    manager->BackGrounds.clear();
    button->ChangeBackGround();
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error, DebugFaceButton::kNoBackGroundsError));
    // An empty name logs an error, yet the trigger is still sent: the last one recorded is the
    // empty string.
    button->_triggerName.clear();
    button->OnClickFaceButton();
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error, DebugFaceButton::kNoTriggerError));
    EXPECT_EQ(animator->LastTriggers().back(), "");

    // This manager's canvas has no buttons below it, which is reported when it starts on the next
    // frame.
    auto* lonely = sw::GameObject::Create("Lonely")->AddComponent<DebugFaceManager>();
    lonely->_rootCanvas.Reset(sw::GameObject::Create("EmptyCanvas"));
    Step();
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error, DebugFaceManager::kNoButtonsError));
}

TEST_F(DebugToolsTest, TheProductionOverlayListsEveryKeyOnlyWhenSwitchedOn) {
    StartConfig();
    // Offline, the overlay does not wait for remote values, so a few frames are enough to show its
    // final state.
    device().SetInternetReachability(sw::NetworkReachability::NotReachable);
    // Keeps the parts that the checks need, because the test builds two overlays and compares a
    // switched-off one with a switched-on one.
    struct Built {
        EnableProdDebug* overlay;
        sw::CanvasGroup* root;
        sw::CanvasGroup* list;
        sw::Transform* rows;
    };
    const auto build = [] {
        sw::GameObject* root = sw::GameObject::Create("Overlay");
        // Wired before it wakes, as a loaded scene is.
        root->SetActive(false);
        // Adding the component to an inactive object delays its wake-up, so the references below
        // are in place when SetActive(true) runs.
        auto* overlay = root->AddComponent<EnableProdDebug>();
        overlay->rootCanvasGroup.Reset(root->AddComponent<sw::CanvasGroup>());
        sw::GameObject* list = sw::GameObject::Create("List", root->transform());
        overlay->remoteConfigListCanvasGroup.Reset(list->AddComponent<sw::CanvasGroup>());
        overlay->openCheckRemoteConfigButton.Reset(
            sw::GameObject::Create("Open", root->transform())->AddComponent<sw::Button>());
        overlay->closeCheckRemoteConfigButton.Reset(
            sw::GameObject::Create("Close", list->transform())->AddComponent<sw::Button>());
        overlay->rootConfigList.Reset(
            sw::GameObject::Create("Rows", list->transform())->transform());
        overlay->checkRemoteConfigItem.name = "UI/CheckRemoteConfigItem";
        root->SetActive(true);
        return Built{overlay, overlay->rootCanvasGroup.Get(),
                     overlay->remoteConfigListCanvasGroup.Get(), overlay->rootConfigList.Get()};
    };

    const Built off = build();
    // Checked before any step: the overlay hides itself while waking and never shows for a first
    // frame.
    EXPECT_EQ(off.root->alpha(), 0.0f);
    EXPECT_FALSE(off.root->blocksRaycasts());
    Step(2);
    EXPECT_EQ(off.root->alpha(), 0.0f);
    // Switched off, it does not build the rows at all, rather than building and hiding them.
    EXPECT_EQ(off.rows->childCount(), 0);

    ConfigData::SetLocalValue(Config::EnableProdDebug, true);
    ConfigData::SetLocalValue(Config::StageOrderBank, 12);
    // Uses a new overlay, because the first one has already started with the switch off.
    const Built on = build();
    Step();
    EXPECT_EQ(on.root->alpha(), 1.0f);
    EXPECT_TRUE(on.root->blocksRaycasts());
    // Showing the overlay does not open its list; that takes the open button.
    EXPECT_EQ(on.list->alpha(), 0.0f);
    // One row per config key. The ASSERT matters because the rows are fetched by index next.
    ASSERT_EQ(on.rows->childCount(), kConfigCount);
    // Uses the key's enum value as the child index, so the rows have to be created in the order of
    // Config.
    const auto row = [&](Config config) {
        return on.rows->GetChild(static_cast<int>(config))
            ->gameObject()
            ->GetComponent<CheckRemoteConfigItem>();
    };
    // Values are shown as text: the integer as plain digits, the boolean as True with a capital
    // letter.
    EXPECT_EQ(row(Config::StageOrderBank)->value->text(), "12");
    EXPECT_EQ(row(Config::EnableProdDebug)->value->text(), "True");
    EXPECT_EQ(row(Config::NotificationTime)->key->text(), "NotificationTime");
    // One below the other.
    EXPECT_LT(
        on.rows->GetChild(1)->gameObject()->GetComponent<sw::RectTransform>()->anchoredPosition().y,
        on.rows->GetChild(0)
            ->gameObject()
            ->GetComponent<sw::RectTransform>()
            ->anchoredPosition()
            .y);

    on.overlay->openCheckRemoteConfigButton->Press();
    EXPECT_EQ(on.list->alpha(), 1.0f);
    on.overlay->closeCheckRemoteConfigButton->Press();
    EXPECT_EQ(on.list->alpha(), 0.0f);
}

TEST_F(DebugToolsTest, TheOverlayWaitsForRemoteValuesWhileOnline) {
    StartConfig();
    ConfigData::SetLocalValue(Config::EnableProdDebug, true);
    sw::GameObject* root = sw::GameObject::Create("Overlay");
    root->SetActive(false);
    auto* overlay = root->AddComponent<EnableProdDebug>();
    // Only the root group is wired, since this test looks at nothing but the overlay's visibility.
    // The other references stay empty.
    overlay->rootCanvasGroup.Reset(root->AddComponent<sw::CanvasGroup>());
    root->SetActive(true);
    // Online and no services root to report a fetch: it keeps waiting.
    Step(30);
    EXPECT_EQ(overlay->rootCanvasGroup->alpha(), 0.0f);
    // Going offline ends the wait: with no remote values to come, the overlay appears on the next
    // frame.
    device().SetInternetReachability(sw::NetworkReachability::NotReachable);
    Step();
    EXPECT_EQ(overlay->rootCanvasGroup->alpha(), 1.0f);
}

TEST_F(DebugToolsTest, TheDebugWindowKeepsALevelAndSwitchesAdvertisements) {
    sw::GameObject* window = sw::GameObject::Create("Window");
    auto* script = window->AddComponent<DebugScript>();
    const auto add = [&](const char* name) {
        return sw::GameObject::Create(name, window->transform());
    };
    script->setAd_OkBtn.Reset(add("SetAd")->AddComponent<sw::Button>());
    script->level_OkBtn.Reset(add("Level")->AddComponent<sw::Button>());
    script->close_Button.Reset(add("Close")->AddComponent<sw::Button>());
    script->JumpLevelInput.Reset(add("Input")->AddComponent<sw::InputField>());
    script->IsADTogle.Reset(add("Toggle")->AddComponent<sw::Toggle>());
    // Gives the script a frame to connect to the buttons that were assigned after it was added.
    Step();

    // The level is what the script holds after the press, which for refused input is the one from
    // the case before.
    struct Case {
        const char* input;
        int level;
        bool stillOpen;
    };
    // The cases build on each other. 7 is positive, so it is kept and the window closes. Empty
    // text gives 0, and -3 is read despite the spaces, but neither closes the window. abc and 12x
    // are not whole numbers, so -3 stays. Finally 0 is kept with the window open.
    for (const Case c : {Case{"7", 7, false}, Case{"", 0, true}, Case{" -3 ", -3, true},
                         Case{"abc", -3, true}, Case{"12x", -3, true}, Case{"0", 0, true}}) {
        // Reopens the window, which the case with 7 has closed.
        window->SetActive(true);
        script->JumpLevelInput->SetText(c.input);
        script->level_OkBtn->Press();
        EXPECT_EQ(script->jumpLevel(), c.level) << c.input;
        EXPECT_EQ(window->activeSelf(), c.stillOpen) << c.input;
    }

    // The flag is static and would carry over into later tests, so it is put back by hand at the
    // end.
    const bool before = SdkController::isAd;
    // Tries off before on, so at least one of the two presses has to change the flag, whatever it
    // was before.
    script->IsADTogle->SetIsOn(false);
    script->setAd_OkBtn->Press();
    EXPECT_FALSE(SdkController::isAd);
    script->IsADTogle->SetIsOn(true);
    script->setAd_OkBtn->Press();
    EXPECT_TRUE(SdkController::isAd);
    SdkController::isAd = before;

    // The last level case left the window open, so it is this press that closes it.
    script->close_Button->Press();
    EXPECT_FALSE(window->activeSelf());
}

}  // namespace
