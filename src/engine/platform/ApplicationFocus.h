#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace sw {

// Whether the application has the focus (the window is in front; on a phone, the app is
// in the foreground). The backend reports what its window hears; listeners hear each change.
// Per engine: a test's listeners end with its engine.
class ApplicationFocus : public EngineService {
public:
    // Reports the current focus; listeners are called only when it differs from the last.
    static void Report(bool hasFocus);
    // True until a loss is reported.
    static bool HasFocus();

    static EventToken AddListener(std::function<void(bool hasFocus)> listener);
    // Safe after the engine (or its service) is gone.
    static void RemoveListener(EventToken token);

private:
    Event<bool> changed_;
    bool hasFocus_ = true;
};

}  // namespace sw
