#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "game/flow/GameEvent.h"

// A handler of the game event bus. Handles compare equal when they call the same method on
// the same object, so the one that was appended can be removed again:
//   GameEventManager::AppendEventHandle(type, GameEventHandle::Of(this, &HudManager::OnGoal));
//   GameEventManager::RemoveEventHandle(type, GameEventHandle::Of(this, &HudManager::OnGoal));
// A handle on a scene object or component is skipped once that object is destroyed.
class GameEventHandle {
public:
    using Function = void (*)(GameEvent&);
    template <typename U>
    using Method = void (U::*)(GameEvent&);

    GameEventHandle() = default;

    template <typename T, typename U>
    requires std::is_base_of_v<U, T>
    static GameEventHandle Of(T* object, Method<U> method) {
        static_assert(sizeof(Method<U>) <= kMethodSize, "unusual member function pointer size");
        GameEventHandle h;
        if (!object || !method) return h;
        h.kind_ = Kind::Method;
        h.object_ = static_cast<U*>(object);
        if constexpr (std::is_base_of_v<sw::Object, T>) {
            const sw::Object* o = object;
            h.tracked_ = true;
            h.slot_ = o->InstanceSlot();
            h.generation_ = o->InstanceGeneration();
        }
        h.class_ = &typeid(U);
        std::memcpy(h.method_, &method, sizeof method);
        h.invoke_ = &InvokeMethod<U>;
        h.sameMethod_ = &SameMethod<U>;
        return h;
    }

    // A free function; equal to other handles of the same function.
    static GameEventHandle Of(Function function) {
        GameEventHandle h;
        if (!function) return h;
        h.kind_ = Kind::Function;
        h.function_ = function;
        return h;
    }

    // Any callable, equal to other handles made with the same token (e.g. the address of
    // the object that owns the callable).
    static GameEventHandle Of(const void* token, std::function<void(GameEvent&)> callable) {
        GameEventHandle h;
        if (!callable) return h;
        h.kind_ = Kind::Callable;
        h.object_ = const_cast<void*>(token);
        h.callable_ = std::move(callable);
        return h;
    }

    // False for an empty handle and for one whose scene object was destroyed.
    bool IsAlive() const {
        if (kind_ == Kind::Empty) return false;
        return !tracked_ || sw::Object::Resolve(slot_, generation_) != nullptr;
    }
    explicit operator bool() const { return kind_ != Kind::Empty; }

    // Calls the handler, or does nothing when it is not alive.
    void operator()(GameEvent& e) const {
        if (!IsAlive()) return;
        switch (kind_) {
            case Kind::Method:
                invoke_(*this, e);
                break;
            case Kind::Function:
                function_(e);
                break;
            case Kind::Callable:
                callable_(e);
                break;
            case Kind::Empty:
                break;
        }
    }

    bool operator==(const GameEventHandle& other) const {
        if (kind_ != other.kind_) return false;
        switch (kind_) {
            case Kind::Method:
                return object_ == other.object_ && tracked_ == other.tracked_ &&
                       slot_ == other.slot_ && generation_ == other.generation_ &&
                       *class_ == *other.class_ && sameMethod_(*this, other);
            case Kind::Function:
                return function_ == other.function_;
            case Kind::Callable:
                return object_ == other.object_;
            case Kind::Empty:
                return true;
        }
        return false;
    }

private:
    struct Probe {};
    // Itanium ABI: every member function pointer is a code pointer plus an adjustment.
    static constexpr size_t kMethodSize = sizeof(void(Probe::*)());

    enum class Kind : uint8_t { Empty, Method, Function, Callable };
    using Invoker = void (*)(const GameEventHandle&, GameEvent&);
    using Comparer = bool (*)(const GameEventHandle&, const GameEventHandle&);

    template <typename U>
    static Method<U> MethodOf(const GameEventHandle& h) {
        Method<U> m;
        std::memcpy(&m, h.method_, sizeof m);
        return m;
    }
    template <typename U>
    static void InvokeMethod(const GameEventHandle& h, GameEvent& e) {
        (static_cast<U*>(h.object_)->*MethodOf<U>(h))(e);
    }
    template <typename U>
    static bool SameMethod(const GameEventHandle& a, const GameEventHandle& b) {
        return MethodOf<U>(a) == MethodOf<U>(b);
    }

    Kind kind_ = Kind::Empty;
    bool tracked_ = false;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    void* object_ = nullptr;  // the method's object, or the callable's token
    const std::type_info* class_ = nullptr;
    unsigned char method_[kMethodSize] = {};
    Invoker invoke_ = nullptr;
    Comparer sameMethod_ = nullptr;
    Function function_ = nullptr;
    std::function<void(GameEvent&)> callable_;
};
