/*
 * Freezes game time by setting the time scale to 0 when told the game is inactive, and sets it to
 * 1, not to the earlier scale, when active again.
 */
#include "services/FacebookController.h"

#include "engine/core/Time.h"

SW_REGISTER_COMPONENT(FacebookController)

void FacebookController::OnHideGame(bool isActive) {
    sw::Time::SetTimeScale(isActive ? 1.0f : 0.0f);
}
