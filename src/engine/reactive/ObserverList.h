#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/reactive/Disposable.h"
#include "engine/reactive/Unit.h"

namespace sw::detail {

// The handlers of one subject. Handlers may subscribe and unsubscribe while being called: the
// deque keeps references stable as it grows, removals during a delivery are only marked (the
// removed handler is skipped from then on and destroyed once the delivery ends), and handlers
// added during a delivery first hear the next value.
template <typename T>
class ObserverList {
public:
    using Handler = std::function<void(const T&)>;

    // A property's list: when a handler sets a newer value, the outer delivery stops, since the
    // nested one has already told everyone the latest value.
    bool latestWins = false;

    uint64_t Add(Handler handler) {
        const uint64_t id = nextId_++;
        entries_.push_back({id, std::move(handler), false});
        return id;
    }

    void Remove(uint64_t id) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (e.id != id || e.removed) continue;
            if (depth_ > 0) {
                e.removed = true;
                dirty_ = true;
                return;
            }
            // Its captures die after the list is consistent again; their destructors may
            // reach back into it.
            Handler dead = std::move(e.fn);
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }

    void Deliver(const T& value) {
        const uint64_t mine = ++sequence_;
        Guard guard(*this);
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& e = entries_[i];
            if (e.removed) continue;
            e.fn(value);
            if (latestWins && sequence_ != mine) break;
        }
    }

    void DeliverTo(uint64_t id, const T& value) {
        Guard guard(*this);
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (e.id != id) continue;
            if (!e.removed) e.fn(value);
            return;
        }
    }

    size_t size() const {
        size_t n = 0;
        for (const Entry& e : entries_) n += e.removed ? 0 : 1;
        return n;
    }

private:
    struct Entry {
        uint64_t id;
        Handler fn;
        bool removed;
    };
    struct Guard {
        ObserverList& list;
        explicit Guard(ObserverList& l) : list(l) { ++list.depth_; }
        ~Guard() {
            if (--list.depth_ == 0 && list.dirty_) list.Settle();
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    };

    void Settle() {
        dirty_ = false;
        for (size_t i = 0; i < entries_.size();) {
            if (!entries_[i].removed) {
                ++i;
                continue;
            }
            {
                Handler dead = std::move(entries_[i].fn);
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            }
            i = 0;  // the destructor above may have changed the list
        }
    }

    std::deque<Entry> entries_;
    uint64_t nextId_ = 1;
    uint64_t sequence_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

// A handler taking the value, or for Unit events one taking nothing.
template <typename T, typename F>
std::function<void(const T&)> MakeHandler(F&& fn) {
    if constexpr (std::is_invocable_v<std::decay_t<F>&, const T&>) {
        return std::function<void(const T&)>(std::forward<F>(fn));
    } else {
        static_assert(std::is_same_v<T, Unit> && std::is_invocable_v<std::decay_t<F>&>,
                      "handler must take the value (or nothing, for Unit events)");
        return [f = std::forward<F>(fn)](const Unit&) mutable { f(); };
    }
}

template <typename T>
Disposable MakeSubscription(const std::shared_ptr<ObserverList<T>>& list, uint64_t id) {
    return Disposable([weak = std::weak_ptr<ObserverList<T>>(list), id] {
        if (auto l = weak.lock()) l->Remove(id);
    });
}

}  // namespace sw::detail
