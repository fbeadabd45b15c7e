#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "data/ValueConversion.h"

template <typename E>
struct EnumMetadata;

// Per-member metadata of an enumeration (Config, DataType): the declared default, a sort
// priority and a display name. An enumeration opts in by specialising EnumMetadata<E> with
//   static const std::vector<EnumMember>& Members();   // one per member, by value 0..N-1
class DefaultValueAttribute {
public:
    using Value = ValueConversion::Value;

    DefaultValueAttribute(bool value, int sortPriority, const char* displayName)
        : defaultValue(value), sortPriority(sortPriority), displayName(displayName) {}
    DefaultValueAttribute(int value, int sortPriority, const char* displayName)
        : defaultValue(value), sortPriority(sortPriority), displayName(displayName) {}
    DefaultValueAttribute(float value, int sortPriority, const char* displayName)
        : defaultValue(value), sortPriority(sortPriority), displayName(displayName) {}
    DefaultValueAttribute(const char* value, int sortPriority, const char* displayName)
        : defaultValue(std::string(value)), sortPriority(sortPriority), displayName(displayName) {}

    Value defaultValue;
    int sortPriority = 0;
    std::string displayName;

    // The declared default; empty when the member has none.
    template <typename E>
    static std::optional<Value> GetDefaultValue(E value);
    // The declared default converted to T; T's zero value when the member has none.
    template <typename T, typename E>
    static T GetDefaultValue(E value);
    template <typename E>
    static int GetSortPriority(E value);
    template <typename E>
    static std::string GetDisplayName(E value);

    // The member's name as written in the code; "" for a value that names no member.
    template <typename E>
    static std::string_view MemberName(E value);
    // The member's name, or the number for a value that names none (as a stored key).
    template <typename E>
    static std::string KeyText(E value);

private:
    template <typename E>
    static const DefaultValueAttribute* Find(E value);
};

// One member of an enumeration with metadata; `attribute` is empty for a member without.
struct EnumMember {
    std::string_view name;
    std::optional<DefaultValueAttribute> attribute;
};

template <typename E>
const DefaultValueAttribute* DefaultValueAttribute::Find(E value) {
    const std::vector<EnumMember>& members = EnumMetadata<E>::Members();
    const auto index = static_cast<std::underlying_type_t<E>>(value);
    if (index < 0 || static_cast<size_t>(index) >= members.size()) return nullptr;
    const EnumMember& member = members[static_cast<size_t>(index)];
    return member.attribute ? &*member.attribute : nullptr;
}

template <typename E>
std::optional<DefaultValueAttribute::Value> DefaultValueAttribute::GetDefaultValue(E value) {
    const DefaultValueAttribute* attribute = Find(value);
    if (!attribute) return std::nullopt;
    return attribute->defaultValue;
}

template <typename T, typename E>
T DefaultValueAttribute::GetDefaultValue(E value) {
    const DefaultValueAttribute* attribute = Find(value);
    if (!attribute) return T{};
    return ValueConversion::To<T>(attribute->defaultValue);
}

template <typename E>
int DefaultValueAttribute::GetSortPriority(E value) {
    const DefaultValueAttribute* attribute = Find(value);
    return attribute ? attribute->sortPriority : 0;
}

template <typename E>
std::string DefaultValueAttribute::GetDisplayName(E value) {
    const DefaultValueAttribute* attribute = Find(value);
    return attribute ? attribute->displayName : std::string();
}

template <typename E>
std::string_view DefaultValueAttribute::MemberName(E value) {
    const std::vector<EnumMember>& members = EnumMetadata<E>::Members();
    const auto index = static_cast<std::underlying_type_t<E>>(value);
    if (index < 0 || static_cast<size_t>(index) >= members.size()) return {};
    return members[static_cast<size_t>(index)].name;
}

template <typename E>
std::string DefaultValueAttribute::KeyText(E value) {
    const std::string_view name = MemberName(value);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}
