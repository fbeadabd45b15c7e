/*
 * Turns parsed JSON into typed values and reports authoring errors with their place.
 * ReadFieldsInto looks up each key of an object in a type's field table, and the reader found
 * there may recurse into nested values. PathScope objects push and pop path segments on the way,
 * so a failure at any depth names its spot. Fail throws, and unwinding through those scopes
 * restores the path for a caller that catches the error and reads on.
 */
#include "engine/content/Reflection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace sw {

// With the file "a.json" and the segments Items, 2 and Name this gives "a.json: /Items/2/Name". An
// index of -1 marks a key segment.
std::string ReadContext::Where() const {
    std::string p;
    for (const auto& s : path_) {
        p += '/';
        if (s.index >= 0)
            p += std::to_string(s.index);
        else if (!s.owned.empty())
            p += s.owned;
        else
            p += s.key;
    }
    return file_ + ": " + (p.empty() ? "/" : p);
}

void ReadContext::Fail(const std::string& what) const {
    throw ContentError(Where() + ": " + what);
}

void ReadContext::DeferReference(std::string path, std::function<bool(GameObject*)> assign) {
    // The place is rendered now because the path segments are popped before the reference is
    // resolved.
    pending_.push_back({std::move(path), Where(), std::move(assign), scope_});
}

namespace detail {

const char* KindOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

void WrongKind(const Json& j, const char* expected, ReadContext& ctx) {
    ctx.Fail(std::string("expected ") + expected + ", got " + KindOf(j));
}

void ReportRowLeftOut(const ContentError& error) {
    Log::Error(std::string(error.what()) + " (the row is left out)");
}

float ReadFloat(const Json& j, ReadContext& ctx) {
    if (!j.is_number()) WrongKind(j, "a number", ctx);
    const double value = j.get<double>();
    // Converting a double beyond the float range is undefined, not infinity.
    if (std::abs(value) > std::numeric_limits<float>::max())
        ctx.Fail("expected a number within the range of a 32-bit float, got " + j.dump());
    return static_cast<float>(value);
}

}  // namespace detail

void JsonReader<glm::quat>::Read(glm::quat& out, const Json& j, ReadContext& ctx) {
    if (j.is_array() && j.size() == 3) {
        out = EulerToQuat(detail::ReadVec<3>(j, ctx));
    } else if (j.is_array() && j.size() == 4) {
        const glm::vec4 v = detail::ReadVec<4>(j, ctx);
        // The file puts w last, but this constructor takes it first: [0, 0, 0, 1] is the identity.
        // Normalizing lets authors write rounded components.
        out = glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
    } else {
        detail::WrongKind(j, "Euler angles [x, y, z] or a quaternion [x, y, z, w]", ctx);
    }
}

void JsonReader<Color>::Read(Color& out, const Json& j, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Checking each digit first matters because stoi stops quietly at a bad character: "1G"
        // would read as 1.
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        std::all_of(s.begin() + 1, s.end(), [](char c) {
                            return std::isxdigit(static_cast<unsigned char>(c));
                        });
        if (!ok) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        auto byte = [&](size_t at) {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        // "#FF8000" gives 1, 128/255 (about 0.502) and 0, with alpha 1 as no fourth pair is
        // present.
        out = Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so a three-number array is opaque. Components are not clamped to
        // 0..1.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope s(ctx, static_cast<size_t>(i));
            c[i] = detail::ReadFloat(j[i], ctx);
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return;
    }
    detail::WrongKind(j, "a colour [r, g, b(, a)] or \"#RRGGBB\"", ctx);
}

// The object must be of the type the table was built for, since the field readers cast the bare
// pointer back to it. Fields without a key in the JSON keep the value they had.
void ReadFieldsInto(void* object, const TypeFields& fields, const Json& value, ReadContext& ctx,
                    const char* typeName, std::initializer_list<std::string_view> ignoredKeys) {
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(ignoredKeys.begin(), ignoredKeys.end(), std::string_view(key)) !=
            ignoredKeys.end())
            continue;
        // Opened before the lookup so that the unknown-field error also names the key in its path.
        PathScope s(ctx, key);
        const FieldInfo* f = fields.Find(key);
        if (!f) ctx.Fail(std::string("unknown field \"") + key + "\" of " + typeName);
        f->read(object, it.value(), ctx);
    }
}

}  // namespace sw
