/*
 * Turns repeated focus and quit reports into single events, storing the new state before the
 * listeners run so they can read it back.
 */
#include "engine/core/ApplicationEvents.h"

namespace sw {

ApplicationEvents& ApplicationEvents::Current() {
    return Engine::Current().Service<ApplicationEvents>();
}

void ApplicationEvents::RaiseFocusChanged(bool hasFocus) {
    if (hasFocus == hasFocus_) return;
    hasFocus_ = hasFocus;
    onFocusChanged.Invoke(hasFocus);
}

void ApplicationEvents::RaiseQuitting() {
    if (quitting_) return;
    quitting_ = true;
    onQuitting.Invoke();
}

}  // namespace sw
