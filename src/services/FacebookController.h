#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

// The social service's side of the services root; no such service is attached.
class FacebookController : public sw::Component {
    SW_COMPONENT(FacebookController)
public:
    bool isAdvertiserTrackingEnabled = false;

    void Initialize() {}
    void InitializeCallback() {}
    bool IsInitialized() const { return false; }
    // Pauses the game while the service's screen covers it.
    void OnHideGame(bool isActive);
    void SetAdvertiserTrackingEnabled(bool value) { (void)value; }
    bool IsAdvertiserTrackingEnabled() const { return isAdvertiserTrackingEnabled; }

    static void Reflect(sw::Fields<FacebookController>& f) {
        f.Field("isAdvertiserTrackingEnabled", &FacebookController::isAdvertiserTrackingEnabled);
    }
};
