/*
 * Checks that toggles flip on clicks, show their state through the checkmark's cross-fade alpha,
 * and notify listeners only on real changes made without the quiet setter. Each toggle writes its
 * notifications to a vector, so the tests can compare both the values and their order. With a
 * group, turning one toggle on also turns the other off, and that change notifies or stays quiet
 * like the one that caused it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace {

using uitest::UiFixture;

class ToggleTest : public UiFixture {
protected:
    // A toggle with a checkmark child; `log` receives every notified value.
    sw::Toggle* MakeToggle(const std::string& name, glm::vec2 centre, std::vector<bool>* log) {
        sw::Image* background = Panel(name, canvasObject, centre, {100, 100});
        sw::Image* check = Panel(name + "Check", background->gameObject(), {0, 0}, {50, 50});
        // The checkmark covers the middle of the background and would be hit first, so it is taken
        // out of raycasts.
        check->SetRaycastTarget(false);
        auto* t = background->gameObject()->AddComponent<sw::Toggle>();
        t->SetGraphic(check);
        // The listener keeps the pointer, so the log must outlive every notification; null means
        // no log.
        if (log) t->onValueChanged.Add([log](bool v) { log->push_back(v); });
        return t;
    }
};

TEST_F(ToggleTest, ClicksFlipAndNotifyButQuietSetsDoNot) {
    std::vector<bool> log;
    sw::Toggle* t = MakeToggle("T", {0, 0}, &log);
    // An off toggle keeps its checkmark object and hides it by fading it to zero alpha.
    EXPECT_EQ(t->graphic()->crossFadeAlpha(), 0.0f);
    Click(At({0, 0}));
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(t->graphic()->crossFadeAlpha(), 1.0f);
    Click(At({0, 0}));
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(log, (std::vector<bool>{true, false}));

    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(t->graphic()->crossFadeAlpha(), 1.0f);
    t->SetIsOn(true);  // no change, no call
    // This call adds the third entry, `false`. The quiet set and the repeated `true` before it add
    // none.
    t->SetIsOn(false);
    EXPECT_EQ(log, (std::vector<bool>{true, false, false}));

    t->SetInteractable(false);
    Click(At({0, 0}));
    EXPECT_FALSE(t->isOn());
}

TEST_F(ToggleTest, GroupKeepsOneOn) {
    std::vector<bool> a, b;
    sw::Toggle* ta = MakeToggle("A", {-200, 0}, &a);
    sw::Toggle* tb = MakeToggle("B", {200, 0}, &b);
    auto* group = canvasObject->AddComponent<sw::ToggleGroup>();
    ta->SetGroup(group);
    tb->SetGroup(group);

    // The later log of `a` is this `true`, then the `false` caused by clicking B.
    ta->SetIsOn(true);
    Click(At({200, 0}));
    EXPECT_TRUE(tb->isOn());
    EXPECT_FALSE(ta->isOn());
    EXPECT_EQ(a, (std::vector<bool>{true, false}));
    EXPECT_EQ(b, (std::vector<bool>{true}));

    // Clicking the one that is on leaves it on.
    Click(At({200, 0}));
    EXPECT_TRUE(tb->isOn());
    EXPECT_EQ(b.size(), 1u);

    // A quiet switch turns the other one off quietly too.
    ta->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(tb->isOn());
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(b.size(), 1u);

    // A is on after the quiet switch, so this click would leave it on under the default rule. Now
    // it turns off and the group may be empty.
    group->SetAllowSwitchOff(true);
    Click(At({-200, 0}));
    EXPECT_FALSE(ta->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
