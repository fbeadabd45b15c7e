#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sw {

// Identifies one listener of an Event; 0 is never handed out.
using EventToken = uint64_t;

// A list of callbacks (a UI button's onClick, a toggle's onValueChanged, ...). Listeners are
// called in the order they were added. Invoke is null-safe: an empty list or an empty
// function does nothing. Listeners may add or remove listeners while the list is invoked:
// removed ones are not called any more, added ones are first called on the next Invoke.
template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    // Listeners belong to one list; copying a component must not duplicate subscriptions.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Add(Callback callback) {
        const EventToken token = nextToken_++;
        listeners_.push_back({token, std::make_unique<Callback>(std::move(callback)), false});
        return token;
    }

    // False when the token is not (or no longer) in this list.
    bool Remove(EventToken token) {
        for (auto& l : listeners_) {
            if (l.token != token || l.removed) continue;
            l.removed = true;
            if (depth_ == 0) Compact();
            return true;
        }
        return false;
    }

    void Clear() {
        for (auto& l : listeners_) l.removed = true;
        if (depth_ == 0) listeners_.clear();
    }

    template <typename... CallArgs>
    void Invoke(CallArgs&&... args) {
        ++depth_;
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i) {
            // The callback lives on the heap: it stays put if the list grows while it runs,
            // and a removed one is only freed once no Invoke is running.
            if (listeners_[i].removed || !*listeners_[i].fn) continue;
            Callback& fn = *listeners_[i].fn;
            fn(args...);
        }
        if (--depth_ == 0) Compact();
    }

    size_t count() const {
        size_t n = 0;
        for (const auto& l : listeners_)
            if (!l.removed) ++n;
        return n;
    }
    bool empty() const { return count() == 0; }

private:
    struct Listener {
        EventToken token;
        std::unique_ptr<Callback> fn;
        bool removed;
    };
    void Compact() {
        std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    }

    std::vector<Listener> listeners_;
    EventToken nextToken_ = 1;
    int depth_ = 0;
};

}  // namespace sw
