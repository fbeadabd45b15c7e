#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace sw {

using Json = nlohmann::json;

class GameObject;
class Transform;
class Component;

// An authoring error in a content file: "<file>: <json path>: <what>".
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// State of one file being read: where we are (for messages) and the references to resolve
// once every object of the file exists.
class ReadContext {
public:
    explicit ReadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    std::string Where() const;
    [[noreturn]] void Fail(const std::string& what) const;

    // Scoped JSON path segments. Keys are kept as views (JSON keys and literals outlive the
    // scope) so reading a large template does not allocate a string per field.
    struct Segment {
        std::string_view key;
        std::string owned;
        long index = -1;
    };
    void Push(std::string_view key) { path_.push_back({key, {}, -1}); }
    void PushOwned(std::string key) { path_.push_back({{}, std::move(key), -1}); }
    void Push(size_t index) { path_.push_back({{}, {}, static_cast<long>(index)}); }
    void Pop() { path_.pop_back(); }

    // A reference written as an object path or "#id", resolved after construction.
    struct PendingRef {
        std::string path;
        std::string where;
        std::function<bool(GameObject*)> assign;  // false: target lacks what the field needs
        int scope;
    };
    void DeferReference(std::string path, std::function<bool(GameObject*)> assign);
    std::vector<PendingRef>& pendingRefs() { return pending_; }

    // Each template instance gets its own scope for ids and paths.
    int currentScope() const { return scope_; }
    void SetScope(int scope) { scope_ = scope; }

private:
    std::string file_;
    std::vector<Segment> path_;
    std::vector<PendingRef> pending_;
    int scope_ = 0;
};

struct PathScope {
    ReadContext& ctx;
    PathScope(ReadContext& c, const char* key) : ctx(c) { ctx.Push(std::string_view(key)); }
    PathScope(ReadContext& c, const std::string& key) : ctx(c) { ctx.Push(std::string_view(key)); }
    PathScope(ReadContext& c, std::string&& key) : ctx(c) { ctx.PushOwned(std::move(key)); }
    PathScope(ReadContext& c, size_t index) : ctx(c) { ctx.Push(index); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;
    ~PathScope() { ctx.Pop(); }
};

// Names of an enumeration's members for content files. Specialise with SW_ENUM_NAMES.
template <typename E>
struct EnumNames {
    static constexpr bool defined = false;
};

#define SW_ENUM_NAMES(Type, ...)                                                      \
    template <>                                                                       \
    struct sw::EnumNames<Type> {                                                      \
        static constexpr bool defined = true;                                         \
        static const std::vector<std::pair<const char*, Type>>& Values() {            \
            static const std::vector<std::pair<const char*, Type>> v = {__VA_ARGS__}; \
            return v;                                                                 \
        }                                                                             \
    };

template <typename E>
const char* EnumToString(E value) {
    for (const auto& [name, v] : EnumNames<E>::Values())
        if (v == value) return name;
    return "";
}

template <typename C>
class Fields;

template <typename T>
concept Reflected = requires(Fields<T>& f) {
    T::Reflect(f);
};

// How a value of type T is read from JSON. Specialise for new field kinds.
template <typename T, typename Enable = void>
struct JsonReader;

// One serialised field of a type: its name and how to read it into an instance.
struct FieldInfo {
    std::string name;
    std::function<void(void* object, const Json& value, ReadContext& ctx)> read;
};

// The field table of a type, built once from its static Reflect(Fields<T>&).
class TypeFields {
public:
    const FieldInfo* Find(const std::string& name) const {
        auto it = index_.find(name);
        return it == index_.end() ? nullptr : &fields_[it->second];
    }
    const std::vector<FieldInfo>& all() const { return fields_; }
    void Add(FieldInfo info) {
        index_[info.name] = fields_.size();
        fields_.push_back(std::move(info));
    }

private:
    std::vector<FieldInfo> fields_;
    std::unordered_map<std::string, size_t> index_;
};

template <typename C>
class Fields {
public:
    explicit Fields(TypeFields& table) : table_(table) {}

    // Members of C or of one of its bases.
    template <typename M, typename B>
    Fields& Field(const char* name, M B::*member) {
        static_assert(std::is_base_of_v<B, C> || std::is_same_v<B, C>);
        table_.Add({name, [member](void* object, const Json& value, ReadContext& ctx) {
                        C* self = static_cast<C*>(object);
                        JsonReader<M>::Read(self->*member, value, ctx);
                    }});
        return *this;
    }

    // A list whose rows stand alone: a row with an authoring error is logged with its place
    // and left out, so one bad row does not cost the file all the others.
    template <typename T, typename B>
    Fields& RowsField(const char* name, std::vector<T> B::*member) {
        static_assert(std::is_base_of_v<B, C> || std::is_same_v<B, C>);
        table_.Add({name, [member](void* object, const Json& value, ReadContext& ctx) {
                        ReadRows(static_cast<C*>(object)->*member, value, ctx);
                    }});
        return *this;
    }

private:
    template <typename T>
    static void ReadRows(std::vector<T>& out, const Json& j, ReadContext& ctx);

    TypeFields& table_;
};

template <typename T>
const TypeFields& FieldsOf() {
    static const TypeFields table = [] {
        TypeFields t;
        Fields<T> f(t);
        T::Reflect(f);
        return t;
    }();
    return table;
}

// Reads every key of a JSON object into a reflected instance; unknown keys are errors.
// The ignored keys are views: a list of literals costs no allocation per read.
void ReadFieldsInto(void* object, const TypeFields& fields, const Json& value, ReadContext& ctx,
                    const char* typeName, std::initializer_list<std::string_view> ignoredKeys = {});

namespace detail {
const char* KindOf(const Json& j);
[[noreturn]] void WrongKind(const Json& j, const char* expected, ReadContext& ctx);
float ReadFloat(const Json& j, ReadContext& ctx);
template <int N>
glm::vec<N, float> ReadVec(const Json& j, ReadContext& ctx) {
    if (!j.is_array() || j.size() != N) {
        static const std::string expected = "an array of " + std::to_string(N) + " numbers";
        WrongKind(j, expected.c_str(), ctx);
    }
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) {
        PathScope s(ctx, static_cast<size_t>(i));
        v[i] = ReadFloat(j[static_cast<size_t>(i)], ctx);
    }
    return v;
}
}  // namespace detail

template <>
struct JsonReader<bool> {
    static void Read(bool& out, const Json& j, ReadContext& ctx) {
        if (!j.is_boolean()) detail::WrongKind(j, "true or false", ctx);
        out = j.get<bool>();
    }
};

// Integers outside the field's type are errors: 2^31 in an int never wraps around.
template <typename T>
struct JsonReader<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& out, const Json& j, ReadContext& ctx) {
        if (!j.is_number_integer()) detail::WrongKind(j, "an integer", ctx);
        using Limits = std::numeric_limits<T>;
        const bool fits = j.is_number_unsigned()
                              ? j.get<uint64_t>() <= static_cast<uint64_t>(Limits::max())
                              : std::cmp_greater_equal(j.get<int64_t>(), Limits::min()) &&
                                    std::cmp_less_equal(j.get<int64_t>(), Limits::max());
        if (!fits)
            ctx.Fail("expected an integer from " + std::to_string(Limits::min()) + " to " +
                     std::to_string(Limits::max()) + ", got " + j.dump());
        out = j.is_number_unsigned() ? static_cast<T>(j.get<uint64_t>())
                                     : static_cast<T>(j.get<int64_t>());
    }
};

template <typename T>
struct JsonReader<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(T& out, const Json& j, ReadContext& ctx) {
        out = static_cast<T>(detail::ReadFloat(j, ctx));
    }
};

template <>
struct JsonReader<std::string> {
    static void Read(std::string& out, const Json& j, ReadContext& ctx) {
        if (!j.is_string()) detail::WrongKind(j, "a string", ctx);
        out = j.get<std::string>();
    }
};

template <>
struct JsonReader<glm::vec2> {
    static void Read(glm::vec2& out, const Json& j, ReadContext& ctx) {
        out = detail::ReadVec<2>(j, ctx);
    }
};
template <>
struct JsonReader<glm::vec3> {
    static void Read(glm::vec3& out, const Json& j, ReadContext& ctx) {
        out = detail::ReadVec<3>(j, ctx);
    }
};
template <>
struct JsonReader<glm::vec4> {
    static void Read(glm::vec4& out, const Json& j, ReadContext& ctx) {
        out = detail::ReadVec<4>(j, ctx);
    }
};

// Rotations are written as Euler angles in degrees [x, y, z] or a quaternion [x, y, z, w].
template <>
struct JsonReader<glm::quat> {
    static void Read(glm::quat& out, const Json& j, ReadContext& ctx);
};

// Colours: [r, g, b], [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct JsonReader<Color> {
    static void Read(Color& out, const Json& j, ReadContext& ctx);
};

template <typename E>
struct JsonReader<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(E& out, const Json& j, ReadContext& ctx) {
        static_assert(EnumNames<E>::defined, "declare the member names with SW_ENUM_NAMES");
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            for (const auto& [name, v] : EnumNames<E>::Values()) {
                if (s == name) {
                    out = v;
                    return;
                }
            }
            std::string known;
            for (const auto& [name, v] : EnumNames<E>::Values())
                known += std::string(known.empty() ? "" : ", ") + name;
            ctx.Fail("unknown value \"" + s + "\" (expected one of " + known + ")");
        }
        if (j.is_number_integer()) {
            const bool fits =
                !j.is_number_unsigned() || j.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX);
            const auto n = j.get<int64_t>();
            for (const auto& [name, v] : EnumNames<E>::Values()) {
                if (fits && static_cast<int64_t>(v) == n) {
                    out = v;
                    return;
                }
            }
            ctx.Fail("no enumeration member has the value " + j.dump());
        }
        detail::WrongKind(j, "an enumeration name", ctx);
    }
};

template <typename T>
struct JsonReader<std::vector<T>> {
    static void Read(std::vector<T>& out, const Json& j, ReadContext& ctx) {
        if (!j.is_array()) detail::WrongKind(j, "an array", ctx);
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope s(ctx, static_cast<size_t>(i));
            JsonReader<T>::Read(out[i], j[i], ctx);
        }
    }
};

namespace detail {
// The log's error line for a row left out.
void ReportRowLeftOut(const ContentError& error);
}  // namespace detail

template <typename C>
template <typename T>
void Fields<C>::ReadRows(std::vector<T>& out, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) detail::WrongKind(j, "an array", ctx);
    out.clear();
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope s(ctx, i);
        const size_t pending = ctx.pendingRefs().size();
        T row;
        try {
            JsonReader<T>::Read(row, j[i], ctx);
        } catch (const ContentError& e) {
            ctx.pendingRefs().resize(pending);
            detail::ReportRowLeftOut(e);
            continue;
        }
        out.push_back(std::move(row));
    }
}

// Plain records (settings rows and the like) with a static Reflect.
template <typename T>
struct JsonReader<T, std::enable_if_t<Reflected<T> && !std::is_base_of_v<Object, T>>> {
    static void Read(T& out, const Json& j, ReadContext& ctx) {
        if (!j.is_object()) detail::WrongKind(j, "an object", ctx);
        ReadFieldsInto(&out, FieldsOf<T>(), j, ctx, "record");
    }
};

// References to objects and components in the same scene or template: a path of object
// names from the file's root ("Player/FoodRoot") or "#id"; null for none.
template <typename T>
struct JsonReader<Ref<T>> {
    static void Read(Ref<T>& out, const Json& j, ReadContext& ctx);
};

}  // namespace sw

#include "engine/core/GameObject.h"

namespace sw {

template <typename T>
void JsonReader<Ref<T>>::Read(Ref<T>& out, const Json& j, ReadContext& ctx) {
    out.Reset();
    if (j.is_null()) return;
    if (!j.is_string()) detail::WrongKind(j, "an object path, \"#id\" or null", ctx);
    Ref<T>* target = &out;
    ctx.DeferReference(j.get<std::string>(), [target](GameObject* go) -> bool {
        if constexpr (std::is_same_v<T, GameObject>) {
            target->Reset(go);
            return true;
        } else {
            T* c = go->GetComponent<T>();
            if (!c) return false;
            target->Reset(c);
            return true;
        }
    });
}

}  // namespace sw
