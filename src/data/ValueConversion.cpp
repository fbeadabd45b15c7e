/*
 * Converts values between bool, int, float and text. The To... functions try the number kinds in
 * turn and treat what is left as text, which is trimmed and must be readable as a whole; otherwise
 * an error is logged and the zero value returned. To<T> in the header returns a value already of
 * kind T directly and comes here for the rest, and ToKindOf picks T at run time.
 */
#include "data/ValueConversion.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"

namespace {

// The result is a view into the caller's text, so that text has to outlive it. Text of blanks
// alone gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, so the result does not depend on the locale.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

void ReportUnreadable(const std::string& text, const char* kind) {
    sw::Log::Error("Cannot read \"" + text + "\" as " + kind + "; using its zero value");
}

// Round half to even, as the standard conversion of a fraction to an integer does, clamped
// to the int range (a NaN gives 0).
int RoundToInt(double value) {
    // Tested before the clamps because comparisons with NaN are false, and it would reach the cast
    // below. With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value);
    // Clamping comes before the cast, since casting a double outside the int range is undefined.
    // Both int limits are exact as doubles.
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

}  // namespace

bool ValueConversion::ToBool(const Value& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b;
    if (const int* i = std::get_if<int>(&value)) return *i != 0;
    if (const float* f = std::get_if<float>(&value)) return *f != 0.0f;
    // Only the two words count as text for a bool: " true " reads as true, while "1" is reported
    // and gives false, although the int 1 gives true.
    const std::string_view text = Trimmed(std::get<std::string>(value));
    if (EqualsIgnoreCase(text, "True")) return true;
    if (EqualsIgnoreCase(text, "False")) return false;
    ReportUnreadable(std::get<std::string>(value), "bool");
    return false;
}

int ValueConversion::ToInt(const Value& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    if (const int* i = std::get_if<int>(&value)) return *i;
    if (const float* f = std::get_if<float>(&value)) return RoundToInt(*f);
    std::string_view text = Trimmed(std::get<std::string>(value));
    // from_chars does not accept a leading plus sign, so "+5" is read as "5".
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int result = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    // The end test refuses text with a remainder: "1.5" stops after the 1, is reported and gives
    // 0, whereas the float 1.5 is rounded to 2. An overflowing number is refused through ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        ReportUnreadable(std::get<std::string>(value), "int");
        return 0;
    }
    return result;
}

float ValueConversion::ToFloat(const Value& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? 1.0f : 0.0f;
    if (const int* i = std::get_if<int>(&value)) return static_cast<float>(*i);
    if (const float* f = std::get_if<float>(&value)) return *f;
    std::string_view text = Trimmed(std::get<std::string>(value));
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float result = 0.0f;
    // from_chars ignores the locale, so the decimal separator is a point on any device.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        ReportUnreadable(std::get<std::string>(value), "float");
        return 0.0f;
    }
    return result;
}

// to_chars without a precision writes the shortest text that reads back as the same float, for
// example "0.2" for 0.2f.
std::string ValueConversion::FloatText(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string ValueConversion::ToText(const Value& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return FloatText(*f);
    return std::get<std::string>(value);
}

// Only the type of the sample is used, not its value: a sample of int 7 with the text "12" gives
// the int 12.
ValueConversion::Value ValueConversion::ToKindOf(const Value& kindOf, const Value& value) {
    return std::visit(
        [&](const auto& sample) -> Value {
            using T = std::decay_t<decltype(sample)>;
            return Value(To<T>(value));
        },
        kindOf);
}
