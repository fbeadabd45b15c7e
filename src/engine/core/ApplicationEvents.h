#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace sw {

// What happens to the application as a whole: it loses or regains focus, it is about to
// quit. The platform backend reports focus changes; Application::Quit reports the quit, and
// a backend whose loop ends any other way (the window closed) calls RaiseQuitting itself.
class ApplicationEvents : public EngineService {
public:
    // The current engine's (created on first use).
    static ApplicationEvents& Current();

    // false: the application lost focus (another app, the home key, a system dialog);
    // true: it has it again. Raised on changes only.
    Event<bool> onFocusChanged;
    // Raised once, before the application goes away.
    Event<> onQuitting;

    bool hasFocus() const { return hasFocus_; }
    bool quitting() const { return quitting_; }

    void RaiseFocusChanged(bool hasFocus);
    // Later calls do nothing.
    void RaiseQuitting();

private:
    bool hasFocus_ = true;
    bool quitting_ = false;
};

}  // namespace sw
