#pragma once

#include <cstddef>
#include <functional>

#include "engine/platform/DebugOption.h"

namespace sw {

// The developer's options panel: typed options and operations grouped in categories.
// Owners (any object address) register their options and remove them all at once.
class IDebugPanel {
public:
    using ListenerToken = uint64_t;

    virtual ~IDebugPanel() = default;

    virtual DebugOptionToken Add(const void* owner, DebugOptionInfo info, DebugAccess access) = 0;
    virtual bool Remove(DebugOptionToken token) = 0;
    // How many options were removed.
    virtual size_t RemoveOwner(const void* owner) = 0;
    // Values changed behind the panel's back (e.g. a mode switch): redraw what it shows.
    virtual void NotifyValuesChanged() = 0;

    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Called with the new state whenever the panel opens or closes.
    virtual ListenerToken AddVisibilityListener(std::function<void(bool open)> listener) = 0;
    virtual void RemoveVisibilityListener(ListenerToken token) = 0;

    DebugOptionToken AddBool(const void* owner, DebugOptionInfo info, std::function<bool()> get,
                             std::function<void(bool)> set = {}) {
        return Add(owner, std::move(info), DebugValue<bool>{std::move(get), std::move(set)});
    }
    DebugOptionToken AddInt(const void* owner, DebugOptionInfo info, std::function<int()> get,
                            std::function<void(int)> set = {}) {
        return Add(owner, std::move(info), DebugValue<int>{std::move(get), std::move(set)});
    }
    DebugOptionToken AddFloat(const void* owner, DebugOptionInfo info, std::function<float()> get,
                              std::function<void(float)> set = {}) {
        return Add(owner, std::move(info), DebugValue<float>{std::move(get), std::move(set)});
    }
    DebugOptionToken AddText(const void* owner, DebugOptionInfo info,
                             std::function<std::string()> get,
                             std::function<void(std::string)> set = {}) {
        return Add(owner, std::move(info), DebugValue<std::string>{std::move(get), std::move(set)});
    }
    DebugOptionToken AddOperation(const void* owner, DebugOptionInfo info, DebugAction action) {
        return Add(owner, std::move(info), std::move(action));
    }
};

}  // namespace sw
