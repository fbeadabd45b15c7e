#include "game/flow/LoadingScene.h"

#include <memory>

#include "data/StaticValues.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "game/stage/StageSceneManager.h"
#include "services/EventContrl.h"
#include "services/ThirdPartyManager.h"

SW_REGISTER_COMPONENT(LoadingScene)

namespace {

bool Online() {
    return sw::Platform::Device().InternetReachability() != sw::NetworkReachability::NotReachable;
}

bool RemoteValuesReady() {
    ThirdPartyManager* services = StaticValues::ThirdPartyManager();
    return services && services->IsFetchFirebase();
}

}  // namespace

void LoadingScene::Start() {
    StartCoroutine(StartRoutine());
}

sw::Coroutine LoadingScene::StartRoutine() {
    co_await sw::WaitForSeconds(kStartWaitSeconds);
    EventContrl::Event("app_loading_show");
    co_await _InitCheck();
}

sw::Coroutine LoadingScene::_InitCheck() {
    while (!StaticValues::ThirdPartyManager()) co_await sw::WaitForNextFrame();
    if (Online() && !RemoteValuesReady())
        co_await sw::WaitUntil([] { return RemoteValuesReady(); });

    StageSceneManager* stages = StageSceneManager::Instance();
    // The singleton has logged the missing loader; without courses there is no game to load.
    if (!stages) co_return;
    stages->LoadAllStage();
    while (true) {
        // Looked up again every frame: no scene object is held across frames.
        stages = StageSceneManager::Instance();
        if (!stages) co_return;
        if (stages->IsDone()) break;
        co_await sw::WaitForNextFrame();
    }

    const std::shared_ptr<sw::AsyncOperation> load =
        sw::Scenes().LoadSceneAsync(nextSceneName, sw::LoadSceneMode::Additive);
    while (!load->isDone()) co_await sw::WaitForNextFrame();
    if (!load->error().empty()) {
        // The boot scene stays, so the failure is seen rather than an empty screen.
        sw::Log::Error("LoadingScene: \"" + nextSceneName +
                       "\" could not be loaded: " + load->error());
        co_return;
    }

    // Unloading destroys this component; the routine ends with it.
    const std::shared_ptr<sw::AsyncOperation> unload =
        sw::Scenes().UnloadSceneAsync(kLoadingSceneName);
    while (!unload->isDone()) co_await sw::WaitForNextFrame();
}
