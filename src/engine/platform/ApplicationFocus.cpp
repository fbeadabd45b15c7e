/*
 * Keeps one focus flag per engine and tells listeners when it flips. Report and AddListener need a
 * current engine, while HasFocus and RemoveListener also work without one.
 */
#include "engine/platform/ApplicationFocus.h"

#include <utility>

namespace sw {

void ApplicationFocus::Report(bool hasFocus) {
    auto& self = Engine::Current().Service<ApplicationFocus>();
    if (self.hasFocus_ == hasFocus) return;
    // Stored before the listeners run, so one that calls HasFocus() already gets the new value.
    self.hasFocus_ = hasFocus;
    self.changed_.Invoke(hasFocus);
}

bool ApplicationFocus::HasFocus() {
    if (!Engine::HasCurrent()) return true;
    const auto* self = Engine::Current().FindService<ApplicationFocus>();
    return self ? self->hasFocus_ : true;
}

EventToken ApplicationFocus::AddListener(std::function<void(bool hasFocus)> listener) {
    return Engine::Current().Service<ApplicationFocus>().changed_.Add(std::move(listener));
}

void ApplicationFocus::RemoveListener(EventToken token) {
    if (!Engine::HasCurrent()) return;
    if (auto* self = Engine::Current().FindService<ApplicationFocus>())
        self->changed_.Remove(token);
}

}  // namespace sw
