#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Bounds-checked list access; an absent list (null) behaves like an empty one.
class TryGetValueForList {
public:
    template <typename T>
    static bool IsIndexOutOfRange(const std::vector<T>* list, int32_t index) {
        return list == nullptr || index < 0 || static_cast<size_t>(index) >= list->size();
    }
    template <typename T>
    static bool IsIndexOutOfRange(const std::vector<T>& list, int32_t index) {
        return IsIndexOutOfRange(&list, index);
    }

    // Also true when the element is null (for pointer-like elements).
    template <typename T>
    static bool IsIndexOutOfRangeOrNull(const std::vector<T>* list, int32_t index) {
        if (IsIndexOutOfRange(list, index)) return true;
        return IsNone((*list)[static_cast<size_t>(index)]);
    }
    template <typename T>
    static bool IsIndexOutOfRangeOrNull(const std::vector<T>& list, int32_t index) {
        return IsIndexOutOfRangeOrNull(&list, index);
    }

    // The element in `value`, or false with `value` reset to T's default.
    template <typename T>
    static bool TryGetValue(const std::vector<T>* list, int32_t index, T& value) {
        if (IsIndexOutOfRange(list, index)) {
            value = T{};
            return false;
        }
        value = (*list)[static_cast<size_t>(index)];
        return true;
    }
    template <typename T>
    static bool TryGetValue(const std::vector<T>& list, int32_t index, T& value) {
        return TryGetValue(&list, index, value);
    }

private:
    template <typename T>
    static bool IsNone(const T& element) {
        if constexpr (requires { element == nullptr; })
            return element == nullptr;
        else if constexpr (requires { element.has_value(); })
            return !element.has_value();
        else
            return false;
    }
};
