#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace sw {

// The application is about to go away. Application::Quit reports it, and so does the
// backend when its loop ends any other way (the window closed). Listeners hear it once.
// Per engine: a test's listeners end with its engine.
class ApplicationQuit : public EngineService {
public:
    // Later reports do nothing.
    static void Report();
    static bool IsQuitting();

    static EventToken AddListener(std::function<void()> listener);
    // Safe after the engine (or its service) is gone.
    static void RemoveListener(EventToken token);

private:
    Event<> quitting_;
    bool reported_ = false;
};

}  // namespace sw
