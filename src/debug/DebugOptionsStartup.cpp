/*
 * Awake sets up the general debug options, then registers the publisher's.
 */
#include "debug/DebugOptionsStartup.h"

#include "data/DebugOptions.h"
#include "debug/PublisherDebugOptions.h"

SW_REGISTER_COMPONENT(DebugOptionsStartup)

void DebugOptionsStartup::Awake() {
    DebugOptions::OnStartup();
    PublisherDebugOptions::Register();
}
