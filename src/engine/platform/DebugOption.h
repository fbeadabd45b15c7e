#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace sw {

// The order of the alternatives of DebugAccess.
enum class DebugOptionKind { Bool, Int, Float, Text, Operation };

struct DebugOptionInfo {
    std::string label;
    std::string category;
    int sortOrder = 0;
};

// A typed value shown in the debug panel; without a setter it is read-only.
template <typename T>
struct DebugValue {
    std::function<T()> get;
    std::function<void(T)> set;
};

using DebugAction = std::function<void()>;
using DebugAccess = std::variant<DebugValue<bool>, DebugValue<int>, DebugValue<float>,
                                 DebugValue<std::string>, DebugAction>;
using DebugOptionToken = uint64_t;

// One registration of the debug panel.
struct DebugOption {
    DebugOptionToken token = 0;  // also the registration order
    const void* owner = nullptr;
    DebugOptionInfo info;
    DebugAccess access;

    DebugOptionKind kind() const { return static_cast<DebugOptionKind>(access.index()); }
    bool readOnly() const {
        return std::visit(
            [](const auto& a) {
                if constexpr (std::is_same_v<std::decay_t<decltype(a)>, DebugAction>)
                    return false;
                else
                    return !a.set;
            },
            access);
    }

    // Empty when the option is of another kind. T is always named: Get<float>().
    template <typename T>
    std::optional<T> Get() const {
        const auto* v = std::get_if<DebugValue<T>>(&access);
        if (!v || !v->get) return std::nullopt;
        return v->get();
    }
};

}  // namespace sw
