#pragma once

#include <string>
#include <type_traits>
#include <variant>

// The four kinds a tuning or save-data default can have, and the conversions between them
// (numbers to numbers, numbers and bools to and from text).
class ValueConversion {
public:
    using Value = std::variant<bool, int, float, std::string>;

    template <typename T>
    static constexpr bool kSupported = std::is_same_v<T, bool> || std::is_same_v<T, int> ||
                                       std::is_same_v<T, float> || std::is_same_v<T, std::string>;

    // `value` as T. Text that does not read as T logs an error and gives T's zero value.
    template <typename T>
    static T To(const Value& value) {
        static_assert(kSupported<T>, "bool, int, float or std::string");
        if (const T* same = std::get_if<T>(&value)) return *same;
        if constexpr (std::is_same_v<T, bool>)
            return ToBool(value);
        else if constexpr (std::is_same_v<T, int>)
            return ToInt(value);
        else if constexpr (std::is_same_v<T, float>)
            return ToFloat(value);
        else
            return ToText(value);
    }

    // `value` converted to the kind `kindOf` holds.
    static Value ToKindOf(const Value& kindOf, const Value& value);

    // A number or bool of any C++ type as one of the four kinds (integers as int, floating
    // point as float).
    template <typename T>
    static Value Box(const T& value) {
        if constexpr (std::is_same_v<T, bool>)
            return Value(value);
        else if constexpr (std::is_integral_v<T>)
            return Value(static_cast<int>(value));
        else if constexpr (std::is_floating_point_v<T>)
            return Value(static_cast<float>(value));
        else
            return Value(std::string(value));
    }

    static bool ToBool(const Value& value);
    static int ToInt(const Value& value);
    static float ToFloat(const Value& value);
    // bool as "True"/"False", numbers in their shortest exact form ("6", "0.2").
    static std::string ToText(const Value& value);
    static std::string FloatText(float value);
};
