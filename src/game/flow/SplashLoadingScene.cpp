/*
 * Waits a fixed time, reports the loading event and starts a scene load that replaces the current
 * one, without awaiting its completion.
 */
#include "game/flow/SplashLoadingScene.h"

#include "engine/core/SceneManager.h"
#include "services/EventContrl.h"

SW_REGISTER_COMPONENT(SplashLoadingScene)

void SplashLoadingScene::Start() {
    StartCoroutine(StartRoutine());
}

sw::Coroutine SplashLoadingScene::StartRoutine() {
    co_await sw::WaitForSeconds(kStartWaitSeconds);
    EventContrl::Event("app_loading_show");
    sw::Scenes().LoadSceneAsync(kMainSceneName, sw::LoadSceneMode::Single);
}
