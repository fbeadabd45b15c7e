/*
 * Sets up one of three roles in Start, chosen by m_type: a click listener for the two legal
 * documents, or a contact text that depends on the store channel. Clicks are passed on to
 * SdkController, and OnDestroy takes the listener off again.
 */
#include "publisher/UserAndPrivacyButton.h"

#include "publisher/PublisherContactSetting.h"
#include "publisher/SdkController.h"

SW_REGISTER_COMPONENT(UserAndPrivacyButton)

void UserAndPrivacyButton::Start() {
    if (m_type == kUserAgreement || m_type == kPrivacyPolicy) {
        if (btn_button) m_clickToken = btn_button->onClick.Add([this] { OnClick(); });
        return;
    }
    if (m_type != kContact || !text) return;
    if (SdkController::GetchannelType(channelType::oppo)) {
        text->SetText(kQQPrefix + PublisherContactSetting::Account());
    } else if (SdkController::GetchannelType(channelType::vivo)) {
        text->SetText(SdkController::GetVivoEmail());
    } else {
        text->SetText("");
    }
}

void UserAndPrivacyButton::OnDestroy() {
    // Token 0 means Start added no listener; the button may also be gone already.
    if (m_clickToken != 0 && btn_button) btn_button->onClick.Remove(m_clickToken);
    m_clickToken = 0;
}

void UserAndPrivacyButton::OnClick() {
    if (m_type == kUserAgreement) {
        SdkController::UserAgreementBy();
    } else {
        // Start subscribes types 1 and 2 alone, so this branch is the privacy policy.
        SdkController::PrivacyPolicy();
    }
}
