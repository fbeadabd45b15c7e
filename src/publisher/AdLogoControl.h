#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

// On an ad logo icon: each time it is enabled the icon shows exactly when the server
// switch allows it (ServerManager::IsGetAuditswaich; visible before the answer arrives).
class AdLogoControl : public sw::Component {
    SW_COMPONENT(AdLogoControl)
public:
    void OnEnable() override;

    static void Reflect(sw::Fields<AdLogoControl>&) {}
};
