#pragma once

#include "data/AppData.h"
#include "game/flow/GameEventManager.h"
#include "publisher/SdkController.h"

namespace sw::test {

// The game's process-wide objects a test changes, fresh while the guard lives and fresh
// again after it, whichever way the test ends. (A single value, as a debug option, is put
// back with Restore.)
template <void (*Reset)()>
class FreshWhileAlive {
public:
    FreshWhileAlive() { Reset(); }
    ~FreshWhileAlive() { Reset(); }
    FreshWhileAlive(const FreshWhileAlive&) = delete;
    FreshWhileAlive& operator=(const FreshWhileAlive&) = delete;
};

// The save record's cache: read from the store again on first use.
using FreshAppData = FreshWhileAlive<&AppData::ResetInstance>;
// The event bus, with no handlers.
using FreshEventBus = FreshWhileAlive<&GameEventManager::ResetForTests>;
// The publisher overlay the controller shows tips on: none.
using NoSdkUseUI = FreshWhileAlive<&SdkController::ClearUseUI>;

}  // namespace sw::test
