/*
 * Checks the text that two publisher components write into a label on each channel, and the page
 * an agreement button opens. Each case picks a channel or clears the call log, builds its objects
 * by hand, steps one frame so the components can act, then compares label text and recorded SDK
 * calls. Objects are destroyed inside the loops because the fixture's engine lives on through all
 * cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "PublisherUiWorld.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "publisher/ADAndEvendCtrl.h"
#include "publisher/UserAndPrivacyButton.h"
#include "support/AssetFolder.h"

namespace {

class PublisherLabelsTest : public PublisherUiWorld {
protected:
    PublisherLabelsTest() {
        assets.Write("settings/PublisherContactSetting.json",
                     R"({"CustomerServiceAccount": "800123"})");
        assets.Write("settings/SdkControllerSetting.json", R"({"DevelopmentEmail": "dev@x.cn"})");
    }

    // The address is set after UseChannel, which builds a new SDK and would drop an earlier
    // setting.
    void UseChannelWithEmail(const char* channel) {
        UseChannel(channel);
        sdk->setting().ConfigValues = {{"Email", "help@x.cn"}};
    }

    UserAndPrivacyButton* MakeButton(int type) {
        auto* go = sw::GameObject::Create("Button");
        auto* b = go->AddComponent<UserAndPrivacyButton>();
        b->m_type = type;
        b->btn_button.Reset(go->AddComponent<sw::Button>());
        b->text.Reset(go->AddComponent<sw::Text>());
        // A marker text: it shows later whether the component replaced the label or left it alone.
        b->text->SetText("authored");
        return b;
    }

    sw::test::AssetFolder assets;
};

TEST_F(PublisherLabelsTest, ContactLinesFollowTheChannel) {
    struct Case {
        const char* channel;
        const char* buttonLine;  // UserAndPrivacyButton type 3
        const char* labelLine;   // ADAndEvendCtrl
    };
    // The two oppo lines differ in form: the button has no space and a narrow colon, the label a
    // space and a full-width colon.
    const Case cases[] = {
        {"oppo", "客服QQ:800123", "客服 QQ：800123"},
        {"oppomj", "客服QQ:800123", "客服 QQ：800123"},
        {"vivo", "反馈邮箱:help@x.cn", "反馈邮箱:help@x.cn"},
        {"vivoml", "反馈邮箱:help@x.cn", "反馈邮箱:help@x.cn"},
        {"vivosd", "", ""},
        {"csj", "", ""},
        {"common", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        UseChannelWithEmail(c.channel);
        UserAndPrivacyButton* button = MakeButton(UserAndPrivacyButton::kContact);
        auto* labelObject = sw::GameObject::Create("Label");
        auto* label = labelObject->AddComponent<sw::Text>();
        label->SetText("authored");
        labelObject->AddComponent<ADAndEvendCtrl>();
        engine.Step(kDt);
        EXPECT_EQ(button->text->text(), c.buttonLine);
        EXPECT_EQ(label->text(), c.labelLine);
        EXPECT_TRUE(labelObject->activeSelf());
        button->btn_button->Press();
        EXPECT_EQ(Calls("OpenUserAgreement") + Calls("OpenPrivacyPolicy"), 0u)
            << "the contact line is no button";
        sw::DestroyImmediate(button->gameObject());
        sw::DestroyImmediate(labelObject);
    }
}

TEST_F(PublisherLabelsTest, AgreementButtonsOpenTheirPageUntilDestroyed) {
    struct Case {
        int type;
        const char* page;
    };
    for (const Case& c : {Case{UserAndPrivacyButton::kUserAgreement, "OpenUserAgreement"},
                          Case{UserAndPrivacyButton::kPrivacyPolicy, "OpenPrivacyPolicy"}}) {
        SCOPED_TRACE(c.page);
        // Both cases share one SDK, so the first case's call would otherwise count in the second.
        sdk->ClearCalls();
        UserAndPrivacyButton* button = MakeButton(c.type);
        engine.Step(kDt);
        EXPECT_EQ(button->text->text(), "authored") << "buttons keep their label";
        sw::Button* press = button->btn_button.Get();
        press->Press();
        EXPECT_EQ(Calls(c.page), 1u);
        EXPECT_EQ(Calls("OpenUserAgreement") + Calls("OpenPrivacyPolicy"), 1u);
        // This removes the component but not its object, so the next press reaches a live button.
        // The button pointer was fetched beforehand because it must not be read through a
        // destroyed component.
        sw::DestroyImmediate(button);
        press->Press();
        EXPECT_EQ(Calls(c.page), 1u) << "the handler left with the component";
        sw::DestroyImmediate(press->gameObject());
    }
}

}  // namespace
