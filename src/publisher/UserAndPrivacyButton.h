/*
 * Declares one component that serves three places in the UI, with its role picked by an authored
 * number. Types 1 and 2 need btn_button and type 3 needs text; a reference that is not set makes
 * Start skip that role's work.
 */
#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The user-agreement button (type 1), the privacy-policy button (type 2) or the channel's
// customer-service contact line (type 3).
class UserAndPrivacyButton : public sw::Component {
    SW_COMPONENT(UserAndPrivacyButton)
public:
    static constexpr int kUserAgreement = 1;
    static constexpr int kPrivacyPolicy = 2;
    static constexpr int kContact = 3;
    static constexpr const char* kQQPrefix = "客服QQ:";

    // Read in Start and again on each click, so a change after Start does not add or remove the
    // listener.
    int m_type = kUserAgreement;
    sw::Ref<sw::Button> btn_button;
    sw::Ref<sw::Text> text;

    void Start() override;
    void OnDestroy() override;

    static void Reflect(sw::Fields<UserAndPrivacyButton>& f) {
        f.Field("m_type", &UserAndPrivacyButton::m_type)
            .Field("btn_button", &UserAndPrivacyButton::btn_button)
            .Field("text", &UserAndPrivacyButton::text);
    }

private:
    void OnClick();

    // Nonzero while the click listener is attached.
    sw::EventToken m_clickToken = 0;
};
