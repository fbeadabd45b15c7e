#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/platform/IDebugPanel.h"

namespace sw {

// Keeps the registrations in display order for tests and for a drawing backend.
// Categories come in order of their lowest sort order (then by name); options within a
// category by sort order, then by registration.
//
// Options() is invalidated by Add and Remove. A backend that reacts to a click while
// iterating should call Set/Invoke by token: they copy the callback first, so an operation
// may remove options (even its own) safely.
class HeadlessDebugPanel : public IDebugPanel {
public:
    DebugOptionToken Add(const void* owner, DebugOptionInfo info, DebugAccess access) override;
    bool Remove(DebugOptionToken token) override;
    size_t RemoveOwner(const void* owner) override;
    void NotifyValuesChanged() override { ++valuesRevision_; }

    void Open() override { SetOpen(true); }
    void Close() override { SetOpen(false); }
    bool IsOpen() const override { return open_; }
    ListenerToken AddVisibilityListener(std::function<void(bool open)> listener) override;
    void RemoveVisibilityListener(ListenerToken token) override;

    const std::vector<DebugOption>& Options() const { return options_; }
    const std::vector<std::string>& Categories() const { return categories_; }
    std::vector<const DebugOption*> OptionsIn(std::string_view category) const;
    const DebugOption* Find(DebugOptionToken token) const;
    const DebugOption* Find(std::string_view category, std::string_view label) const;

    // False when the token is unknown, of another kind or read-only. Set<int>(token, 3).
    template <typename T>
    bool Set(DebugOptionToken token, std::type_identity_t<T> value) {
        const DebugOption* option = Find(token);
        if (!option) return false;
        const auto* v = std::get_if<DebugValue<T>>(&option->access);
        if (!v || !v->set) return false;
        auto setter = v->set;
        setter(std::move(value));
        return true;
    }
    bool Invoke(DebugOptionToken token);

    // Bumped by NotifyValuesChanged: a backend caching edit buffers re-reads the getters.
    uint64_t valuesRevision() const { return valuesRevision_; }

private:
    void SetOpen(bool open);
    void Reorder();

    std::vector<DebugOption> options_;
    std::vector<std::string> categories_;
    DebugOptionToken nextToken_ = 1;
    uint64_t valuesRevision_ = 0;
    bool open_ = false;
    struct Listener {
        ListenerToken token;
        std::function<void(bool)> fn;
    };
    std::vector<Listener> listeners_;
    ListenerToken nextListener_ = 1;
    int notifying_ = 0;
};

}  // namespace sw
