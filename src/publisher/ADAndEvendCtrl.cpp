/*
 * Writes the label once at start from the running channel and then makes the object active; when
 * the contact value behind a prefix is empty, the prefix is still shown alone.
 */
#include "publisher/ADAndEvendCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "publisher/PublisherContactSetting.h"
#include "publisher/SdkController.h"

SW_REGISTER_COMPONENT(ADAndEvendCtrl)

void ADAndEvendCtrl::Start() {
    if (sw::Text* label = GetComponent<sw::Text>()) {
        if (SdkController::GetchannelType(channelType::vivo)) {
            label->SetText(SdkController::GetVivoEmail());
        } else if (SdkController::GetchannelType(channelType::oppo)) {
            label->SetText(kQQPrefix + PublisherContactSetting::Account());
        } else {
            label->SetText("");
        }
    }
    gameObject()->SetActive(true);
}
