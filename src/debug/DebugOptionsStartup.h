#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

// Registers the developer options with the debug panel once the first scene has loaded; it
// sits in the boot scene. Booting again replaces the registrations.
class DebugOptionsStartup : public sw::Component {
    SW_COMPONENT(DebugOptionsStartup)
public:
    void Awake() override;

    static void Reflect(sw::Fields<DebugOptionsStartup>&) {}
};
