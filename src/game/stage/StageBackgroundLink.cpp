/*
 * Receives three messages by name and forwards each, with its original sender, to the background
 * of the course this object sits under. The course is looked up again on every call, so a block
 * moved under another parent reaches the right background.
 */
#include "game/stage/StageBackgroundLink.h"

#include "engine/content/MessageRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/stage/StageData.h"

SW_REGISTER_COMPONENT(StageBackgroundLink)
SW_REGISTER_MESSAGE(StageBackgroundLink, BGChangeGoodGate)
SW_REGISTER_MESSAGE(StageBackgroundLink, BGChangeBadGate)
SW_REGISTER_MESSAGE(StageBackgroundLink, ResetBackGrounds)

void StageBackgroundLink::BGChangeGoodGate(sw::Component* sender) {
    Pass("BGChangeGoodGate", sender);
}

void StageBackgroundLink::BGChangeBadGate(sw::Component* sender) {
    Pass("BGChangeBadGate", sender);
}

void StageBackgroundLink::ResetBackGrounds(sw::Component* sender) {
    Pass("ResetBackGrounds", sender);
}

void StageBackgroundLink::Pass(const char* message, sw::Component* sender) const {
    // A course without a background (none authored) has nothing to change.
    const StageData* stage = gameObject()->GetComponentInParent<StageData>();
    // With no StageData above, or an unset BackgroundRoot, this ends as null and the message is
    // dropped silently.
    sw::Transform* background = stage ? stage->BackgroundRoot.Get() : nullptr;
    if (background) sw::MessageRegistry::Send(*background->gameObject(), message, sender);
}
