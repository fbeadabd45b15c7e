/*
 * Records once per engine that the application is quitting and tells the listeners, with the flag
 * set first so that IsQuitting is already true inside them.
 */
#include "engine/core/ApplicationQuit.h"

#include <utility>

namespace sw {

void ApplicationQuit::Report() {
    auto& self = Engine::Current().Service<ApplicationQuit>();
    if (self.reported_) return;
    self.reported_ = true;
    self.quitting_.Invoke();
}

bool ApplicationQuit::IsQuitting() {
    if (!Engine::HasCurrent()) return false;
    // FindService, unlike Service, creates nothing, so asking before any report or listener simply
    // gives false.
    const auto* self = Engine::Current().FindService<ApplicationQuit>();
    return self && self->reported_;
}

EventToken ApplicationQuit::AddListener(std::function<void()> listener) {
    return Engine::Current().Service<ApplicationQuit>().quitting_.Add(std::move(listener));
}

void ApplicationQuit::RemoveListener(EventToken token) {
    if (!Engine::HasCurrent()) return;
    if (auto* self = Engine::Current().FindService<ApplicationQuit>())
        self->quitting_.Remove(token);
}

}  // namespace sw
