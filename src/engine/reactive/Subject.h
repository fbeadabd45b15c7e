#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/reactive/Disposable.h"
#include "engine/reactive/ObserverList.h"
#include "engine/reactive/Unit.h"

namespace sw {

// An event source: OnNext calls every current subscriber in subscription order. Subscriptions
// end when their Disposable does; one that outlives the subject is harmless.
template <typename T>
class Subject {
public:
    Subject() : list_(std::make_shared<detail::ObserverList<T>>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) {
        // Held here so a handler may destroy the subject's owner mid-delivery.
        std::shared_ptr<detail::ObserverList<T>> list = list_;
        list->Deliver(value);
    }
    void OnNext() requires std::is_same_v<T, Unit> { OnNext(Unit{}); }

    // `fn` takes const T& (or nothing, for Subject<Unit>).
    template <typename F>
    Disposable Subscribe(F&& fn) {
        auto handler = detail::MakeHandler<T>(std::forward<F>(fn));
        if (!handler) return {};
        return detail::MakeSubscription(list_, list_->Add(std::move(handler)));
    }

    size_t observerCount() const { return list_->size(); }

private:
    std::shared_ptr<detail::ObserverList<T>> list_;
};

}  // namespace sw
