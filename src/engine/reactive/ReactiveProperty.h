#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "engine/reactive/Disposable.h"
#include "engine/reactive/ObserverList.h"

namespace sw {

// A value that tells its subscribers when it changes. Subscribe hears the current value at
// once; SubscribeSkipCurrent only later changes. Every subscriber's last heard value is the
// current one, even when a handler sets the property while it is being notified.
template <typename T>
class ReactiveProperty {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial)
        : value_(std::move(initial)), list_(std::make_shared<detail::ObserverList<T>>()) {
        list_->latestWins = true;
    }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const { return value_; }

    // Notifies only when the value changes.
    void SetValue(T value) {
        if (value_ == value) return;
        value_ = std::move(value);
        Notify();
    }
    void SetValueAndForceNotify(T value) {
        value_ = std::move(value);
        Notify();
    }

    template <typename F>
    Disposable Subscribe(F&& fn) {
        auto handler = detail::MakeHandler<T>(std::forward<F>(fn));
        if (!handler) return {};
        std::shared_ptr<detail::ObserverList<T>> list = list_;
        const uint64_t id = list->Add(std::move(handler));
        Disposable subscription = detail::MakeSubscription(list, id);
        const T current = value_;
        list->DeliverTo(id, current);
        return subscription;
    }

    template <typename F>
    Disposable SubscribeSkipCurrent(F&& fn) {
        auto handler = detail::MakeHandler<T>(std::forward<F>(fn));
        if (!handler) return {};
        return detail::MakeSubscription(list_, list_->Add(std::move(handler)));
    }

    size_t observerCount() const { return list_->size(); }

private:
    void Notify() {
        // A copy: handlers may set the property (or destroy its owner) while hearing it.
        std::shared_ptr<detail::ObserverList<T>> list = list_;
        const T current = value_;
        list->Deliver(current);
    }

    T value_;
    std::shared_ptr<detail::ObserverList<T>> list_;
};

}  // namespace sw
