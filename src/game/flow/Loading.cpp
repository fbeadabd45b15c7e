/*
 * Polls once per frame for the services root, waits for remote values when online, then starts a
 * scene load whose completion it does not await.
 */
#include "game/flow/Loading.h"

#include "data/StaticValues.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "services/ThirdPartyManager.h"

SW_REGISTER_COMPONENT(Loading)

void Loading::Start() {
    StartCoroutine(_InitCheck());
}

sw::Coroutine Loading::_InitCheck() {
    while (!StaticValues::ThirdPartyManager()) co_await sw::WaitForNextFrame();
    // Reachability is read once, so an offline start goes straight to the load.
    if (sw::Platform::Device().InternetReachability() != sw::NetworkReachability::NotReachable) {
        co_await sw::WaitUntil([] {
            ThirdPartyManager* services = StaticValues::ThirdPartyManager();
            return services && services->IsFetchFirebase();
        });
    }
    sw::Scenes().LoadSceneAsync(nextSceneName, sw::LoadSceneMode::Single);
}
