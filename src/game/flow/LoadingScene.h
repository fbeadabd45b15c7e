#pragma once

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/coroutine/Coroutine.h"

// The loader of the boot scene "Loading": once the services root exists (and, online, the
// remote tuning is ready) it has the stage scene loader load every course scene, loads the
// game scene on top and unloads "Loading".
class LoadingScene : public sw::Component {
    SW_COMPONENT(LoadingScene)
public:
    static constexpr const char* kLoadingSceneName = "Loading";
    static constexpr float kStartWaitSeconds = 2.0f;

    std::string nextSceneName = "Main";

    static void Reflect(sw::Fields<LoadingScene>& f) {
        f.Field("nextSceneName", &LoadingScene::nextSceneName);
    }

    void Start() override;

    // The loading routine after the start wait; public so tools can run the boot without it.
    sw::Coroutine _InitCheck();

private:
    sw::Coroutine StartRoutine();
};
