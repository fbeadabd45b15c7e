/*
 * Runs DebugOptions::OnStartup when the component awakes; it keeps no state.
 */
#include "debug/DebugOptionsStartup.h"

#include "data/DebugOptions.h"

SW_REGISTER_COMPONENT(DebugOptionsStartup)

void DebugOptionsStartup::Awake() {
    DebugOptions::OnStartup();
}
