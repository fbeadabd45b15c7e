/*
 * Wraps calls to std::function callbacks that may be empty, with overloads for up to three
 * arguments. The callback's signature alone picks the template types, and the remaining arguments
 * convert to them.
 */
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

// Null-safe invocation of single callbacks: an empty std::function is simply not called,
// and a value-returning one yields the caller's fallback `result`.
class ActionExtensions {
public:
    // A value-returning callback passed without a fallback converts to this signature, and its
    // result is dropped.
    static void Call(const std::function<void()>& action) {
        if (action) action();
    }
    // type_identity_t keeps `arg1` out of deduction: with a function taking float, passing the int
    // 1 converts instead of making T1 ambiguous. The callback itself must already be a
    // std::function, since a lambda gives nothing to deduce T1 from.
    template <typename T1>
    static void Call(const std::function<void(T1)>& action, std::type_identity_t<T1> arg1) {
        // forward moves a by-value argument into the callback and leaves an lvalue reference as it
        // is.
        if (action) action(std::forward<T1>(arg1));
    }
    template <typename T1, typename T2>
    static void Call(const std::function<void(T1, T2)>& action, std::type_identity_t<T1> arg1,
                     std::type_identity_t<T2> arg2) {
        if (action) action(std::forward<T1>(arg1), std::forward<T2>(arg2));
    }
    template <typename T1, typename T2, typename T3>
    static void Call(const std::function<void(T1, T2, T3)>& action, std::type_identity_t<T1> arg1,
                     std::type_identity_t<T2> arg2, std::type_identity_t<T3> arg3) {
        if (action) action(std::forward<T1>(arg1), std::forward<T2>(arg2), std::forward<T3>(arg3));
    }

    // The constraint limits the fallback overloads to callbacks that return something.
    template <typename R>
    requires(!std::is_void_v<R>) static R
        Call(const std::function<R()>& func, std::type_identity_t<R> result) {
        // The caller evaluates `result` even when the callback is set; with an empty callback and
        // a fallback of 5, this returns 5.
        return func ? func() : result;
    }
    template <typename T1, typename R>
    requires(!std::is_void_v<R>) static R
        Call(const std::function<R(T1)>& func, std::type_identity_t<T1> arg1,
             std::type_identity_t<R> result) {
        return func ? func(std::forward<T1>(arg1)) : result;
    }
    template <typename T1, typename T2, typename R>
    requires(!std::is_void_v<R>) static R
        Call(const std::function<R(T1, T2)>& func, std::type_identity_t<T1> arg1,
             std::type_identity_t<T2> arg2, std::type_identity_t<R> result) {
        return func ? func(std::forward<T1>(arg1), std::forward<T2>(arg2)) : result;
    }
    template <typename T1, typename T2, typename T3, typename R>
    requires(!std::is_void_v<R>) static R
        Call(const std::function<R(T1, T2, T3)>& func, std::type_identity_t<T1> arg1,
             std::type_identity_t<T2> arg2, std::type_identity_t<T3> arg3,
             std::type_identity_t<R> result) {
        return func ? func(std::forward<T1>(arg1), std::forward<T2>(arg2), std::forward<T3>(arg3))
                    : result;
    }

    // Tells an empty callback from one that returned a value equal to the fallback, which Call's
    // result cannot show.
    template <typename Signature>
    static bool HasAction(const std::function<Signature>& self) {
        return static_cast<bool>(self);
    }
};
