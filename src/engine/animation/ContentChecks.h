#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>

#include "engine/content/Reflection.h"

namespace sw {

// Small readers for hand-parsed content files: strict keys, optional fields.

// Fails on a non-object or on a key outside `allowed` ("comment" is always allowed).
inline void CheckKeys(const Json& j, ReadContext& ctx, std::initializer_list<const char*> allowed,
                      const char* what) {
    if (!j.is_object()) detail::WrongKind(j, (std::string("an object for ") + what).c_str(), ctx);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "comment") continue;
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
            PathScope s(ctx, key);
            ctx.Fail("unknown key \"" + key + "\" of " + what);
        }
    }
}

// Reads j[key] into out when present; true if it was.
template <typename T>
bool ReadOptional(const Json& j, const char* key, T& out, ReadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    PathScope s(ctx, key);
    JsonReader<T>::Read(out, *it, ctx);
    return true;
}

template <typename T>
void ReadRequired(const Json& j, const char* key, T& out, ReadContext& ctx, const char* what) {
    if (!ReadOptional(j, key, out, ctx)) ctx.Fail(std::string(what) + " needs \"" + key + "\"");
}

}  // namespace sw
