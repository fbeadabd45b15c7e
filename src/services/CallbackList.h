#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Listeners of a service event, called synchronously in the order they were added. Stands in
// until the engine's own Event list is available; the interface matches it (Add returns a
// token, Remove takes it, Invoke is null-safe and tolerates changes from inside a listener).
template <typename... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;
    using Token = uint64_t;

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    Token Add(Callback callback) {
        const Token token = nextToken_++;
        listeners_.push_back({token, std::make_shared<Callback>(std::move(callback)), false});
        return token;
    }

    // False when the token is not (or no longer) in this list.
    bool Remove(Token token) {
        for (auto& l : listeners_) {
            if (l.token != token || l.removed) continue;
            l.removed = true;
            if (depth_ == 0) Compact();
            return true;
        }
        return false;
    }

    // Listeners removed while this runs are skipped; ones added first hear the next call.
    void Invoke(Args... args) {
        ++depth_;
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i) {
            if (listeners_[i].removed || !*listeners_[i].fn) continue;
            // Held so the listener may remove itself (or clear the list) while it runs.
            std::shared_ptr<Callback> fn = listeners_[i].fn;
            (*fn)(args...);
        }
        if (--depth_ == 0) Compact();
    }

    size_t count() const {
        size_t n = 0;
        for (const auto& l : listeners_) n += l.removed ? 0 : 1;
        return n;
    }

private:
    struct Listener {
        Token token;
        std::shared_ptr<Callback> fn;
        bool removed;
    };
    void Compact() {
        std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    }

    std::vector<Listener> listeners_;
    Token nextToken_ = 1;
    int depth_ = 0;
};
