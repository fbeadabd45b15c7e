#pragma once

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/coroutine/Coroutine.h"

// The template framework's loader: once the services root exists (and, online, the remote
// tuning is ready) it replaces every scene with nextSceneName.
class Loading : public sw::Component {
    SW_COMPONENT(Loading)
public:
    std::string nextSceneName = "Main";

    static void Reflect(sw::Fields<Loading>& f) {
        f.Field("nextSceneName", &Loading::nextSceneName);
    }

    void Start() override;

protected:
    virtual sw::Coroutine _InitCheck();
};
