#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/coroutine/Coroutine.h"

// A first scene that goes straight to "Main" after the start wait; the game controller then
// loads the course scenes itself.
class SplashLoadingScene : public sw::Component {
    SW_COMPONENT(SplashLoadingScene)
public:
    static constexpr const char* kMainSceneName = "Main";
    static constexpr float kStartWaitSeconds = 2.0f;

    static void Reflect(sw::Fields<SplashLoadingScene>&) {}

    void Start() override;

private:
    sw::Coroutine StartRoutine();
};
