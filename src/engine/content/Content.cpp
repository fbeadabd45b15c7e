/*
 * Turns JSON files under the asset root into detached object trees, scene lists and settings.
 * LoadJson parses a file once and caches it; an ObjectBuilder then walks the document, creating
 * objects and components while object references are queued in a ReadContext. Only when the whole
 * tree of a file exists does Resolve turn those references into pointers, so an object may refer
 * to one described later. Each template instance gets its own builder and context, which keeps its
 * ids and paths apart from the file that uses it. Failures travel as ContentError and become a
 * false or null result with an error text at the public build and read functions.
 */
#include "engine/content/Content.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace sw {

namespace {

// The environment variable wins over the compiled-in folder, and an empty value counts as unset.
// Both are looked at once, on first use; afterwards only SetAssetRoot changes the root.
std::filesystem::path& RootStorage() {
    static std::filesystem::path root = [] {
        if (const char* env = std::getenv("STACKWICH_ASSETS"); env && *env)
            return std::filesystem::path(env);
        return std::filesystem::path(SW_SOURCE_ASSET_DIR);
    }();
    return root;
}

// Keyed by the path relative to the asset root, without ".json". The shared pointers let a
// document still being read outlive a ClearCaches.
std::unordered_map<std::string, std::shared_ptr<const Json>>& JsonCache() {
    static std::unordered_map<std::string, std::shared_ptr<const Json>> cache;
    return cache;
}

struct ErrorTally {
    int count = 0;
    std::string last;
};

ErrorTally& Errors() {
    static ErrorTally tally;
    return tally;
}

// A local static is built on first use, so registering from another file's static initializer
// works whatever the initialization order.
std::vector<std::function<void()>>& CacheClears() {
    static std::vector<std::function<void()>> clears;
    return clears;
}

// Limits templates inside templates, not children. Without it a template that includes itself
// would recurse forever, since its document comes straight from the cache each time.
constexpr int kMaxTemplateDepth = 16;
// Real content nests about 15 levels; the limit keeps a hostile file from recursing the
// reader (and everything that walks a hierarchy) off the stack.
constexpr size_t kMaxJsonDepth = 100;

// Builds the document like nlohmann's own parser while tracking the JSON path, so a number
// beyond a double, a syntax error or too deep a nesting is reported where it is.
class ContentSax {
public:
    // Keeps a view of the text and a reference to the file name, so both must outlive the parse;
    // LoadJson holds them as locals.
    ContentSax(Json& root, std::string_view text, const std::string& file)
        : dom_(root, false), text_(text), file_(file) {}

    bool null() { return Scalar(dom_.null()); }
    bool boolean(bool v) { return Scalar(dom_.boolean(v)); }
    bool number_integer(Json::number_integer_t v) { return Scalar(dom_.number_integer(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Scalar(dom_.number_unsigned(v)); }
    bool number_float(Json::number_float_t v, const std::string& s) {
        return Scalar(dom_.number_float(v, s));
    }
    bool string(std::string& v) { return Scalar(dom_.string(v)); }
    bool binary(Json::binary_t& v) { return Scalar(dom_.binary(v)); }
    // Open runs first: when the nesting is too deep it returns false, which stops the parser
    // before the document gains another level.
    bool start_object(size_t n) { return Open(false) && dom_.start_object(n); }
    // Recorded before the value is parsed, so an error inside the value is reported under this
    // key.
    bool key(std::string& k) {
        open_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() { return Close() && dom_.end_object(); }
    bool start_array(size_t n) { return Open(true) && dom_.start_array(n); }
    bool end_array() { return Close() && dom_.end_array(); }

    // A template because the parser passes different exception types for syntax errors and for
    // numbers out of range.
    template <typename Exception>
    bool parse_error(size_t position, const std::string& token, const Exception& ex) {
        // 406 is the library's id for a number that does not fit. The position lies just past the
        // token, so its length is taken off to point at the start: in "[1e999]" that gives 6 - 5 =
        // 1, reported as column 2.
        if (ex.id == 406) {
            error_ = Where() + ": " + LineAndColumn(position - token.size()) + ": the number " +
                     token + " is too large";
        } else {
            // "[json.exception.parse_error.101] parse error at line 2, column 1: ..."
            const std::string what = ex.what();
            const size_t at = what.find(" at line ");
            error_ = Where() + ": malformed JSON" +
                     (at == std::string::npos ? ": " + what : what.substr(at));
        }
        return false;
    }

    const std::string& error() const { return error_; }

private:
    // One container that is still open. For an array, count is the number of finished elements and
    // so the index of the current one; for an object, key is the latest key read.
    struct Level {
        bool array;
        size_t count = 0;
        std::string key;
    };

    // Counts a finished value in the enclosing array. Values directly in an object are located by
    // key and need no count.
    bool Scalar(bool ok) {
        if (!open_.empty() && open_.back().array) ++open_.back().count;
        return ok;
    }
    bool Open(bool array) {
        // Tested before the push, so 100 open levels are accepted and the 101st is refused.
        if (open_.size() >= kMaxJsonDepth) {
            error_ =
                Where() + ": nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
            return false;
        }
        open_.push_back({array, 0, {}});
        return true;
    }
    // Pops first, so that the closed container is then counted as one element of its parent and
    // not of itself.
    bool Close() {
        open_.pop_back();
        return Scalar(true);
    }
    // Joins the open levels from the outside in: an error in the name of the second entry of
    // "objects" gives "/objects/1/name". With nothing open the path is "/".
    std::string Where() const {
        std::string path;
        for (const Level& level : open_)
            path += "/" + (level.array ? std::to_string(level.count) : level.key);
        return file_ + ": " + (path.empty() ? "/" : path);
    }
    std::string LineAndColumn(size_t offset) const {
        // Keeps the scan inside the text when the reported position lies beyond its end.
        offset = std::min(offset, text_.size());
        size_t line = 1, lineStart = 0;
        for (size_t i = 0; i < offset; ++i)
            if (text_[i] == '\n') {
                ++line;
                // The line starts after the newline, so its first byte is column 1. Columns count
                // bytes, not characters.
                lineStart = i + 1;
            }
        return "line " + std::to_string(line) + ", column " +
               std::to_string(offset - lineStart + 1);
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::string_view text_;
    const std::string& file_;
    std::vector<Level> open_;
    std::string error_;
};

// Builds objects of one file. Ids and paths are scoped per file (and per template instance).
class ObjectBuilder {
public:
    explicit ObjectBuilder(ReadContext& ctx) : ctx_(ctx) {}

    // Returns a detached tree owned by the caller, with its references still pending in the
    // context. The depth counts the template instances around j; children do not raise it.
    std::unique_ptr<GameObject> ReadObject(const Json& j, int depth);
    // Call once all the top objects of the file have been read; tops must not be empty.
    void Resolve(const std::vector<GameObject*>& tops);

private:
    // The known keys of an object description, found in one pass over its keys.
    struct ObjectKeys {
        // Each pointer leads into the scanned document and is valid only as long as that is; null
        // means the key is absent.
        const Json* name = nullptr;
        const Json* id = nullptr;
        const Json* tag = nullptr;
        const Json* layer = nullptr;
        const Json* active = nullptr;
        const Json* position = nullptr;
        const Json* rotation = nullptr;
        const Json* scale = nullptr;
        const Json* components = nullptr;
        const Json* children = nullptr;
        const Json* templateName = nullptr;
        const Json* overrides = nullptr;
    };
    ObjectKeys ScanObjectKeys(const Json& j);
    void ReadComponent(GameObject& go, const Json& j);
    void ApplyPlacement(GameObject& go, const ObjectKeys& keys);
    void ApplyOverride(GameObject& instance, const Json& j);

    ReadContext& ctx_;
    // Ids seen so far in this file, without the leading '#'. The pointers do not own their
    // objects, which live in the tree being built.
    std::unordered_map<std::string, GameObject*> ids_;
};

// Every object is read through here (scene and template alike), so its keys are matched
// once each, not looked up one by one.
ObjectBuilder::ObjectKeys ObjectBuilder::ScanObjectKeys(const Json& j) {
    using namespace std::string_view_literals;
    ObjectKeys keys;
    // Pairs each accepted key with the member that receives its value. A null member, as for
    // "comment", means the key is allowed but ignored.
    const std::pair<std::string_view, const Json * ObjectKeys::*> known[] = {
        {"name"sv, &ObjectKeys::name},
        {"id"sv, &ObjectKeys::id},
        {"tag"sv, &ObjectKeys::tag},
        {"layer"sv, &ObjectKeys::layer},
        {"active"sv, &ObjectKeys::active},
        {"position"sv, &ObjectKeys::position},
        {"rotation"sv, &ObjectKeys::rotation},
        {"scale"sv, &ObjectKeys::scale},
        {"components"sv, &ObjectKeys::components},
        {"children"sv, &ObjectKeys::children},
        {"template"sv, &ObjectKeys::templateName},
        {"comment"sv, nullptr},
        {"overrides"sv, &ObjectKeys::overrides},
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string_view key = it.key();
        const auto match = std::find_if(std::begin(known), std::end(known),
                                        [key](const auto& k) { return k.first == key; });
        // Fail throws, so the end iterator is never dereferenced below. Unknown keys are errors,
        // which makes a misspelt key show up instead of being silently dropped.
        if (match == std::end(known)) {
            PathScope s(ctx_, it.key());
            ctx_.Fail("unknown key \"" + it.key() + "\" of an object");
        }
        if (match->second) keys.*(match->second) = &it.value();
    }
    return keys;
}

// Touches only what the description names. On a template instance the other values stay as the
// template set them: an instance giving just "position" keeps the template's scale, name and tag.
void ObjectBuilder::ApplyPlacement(GameObject& go, const ObjectKeys& keys) {
    Transform* t = go.transform();
    if (const Json* v = keys.position) {
        PathScope s(ctx_, "position");
        glm::vec3 p;
        JsonReader<glm::vec3>::Read(p, *v, ctx_);
        t->SetLocalPosition(p);
    }
    if (const Json* v = keys.rotation) {
        PathScope s(ctx_, "rotation");
        glm::quat q;
        JsonReader<glm::quat>::Read(q, *v, ctx_);
        t->SetLocalRotation(q);
    }
    if (const Json* v = keys.scale) {
        PathScope s(ctx_, "scale");
        glm::vec3 sc;
        JsonReader<glm::vec3>::Read(sc, *v, ctx_);
        t->SetLocalScale(sc);
    }
    if (const Json* v = keys.name) {
        PathScope s(ctx_, "name");
        std::string n;
        JsonReader<std::string>::Read(n, *v, ctx_);
        go.SetName(n);
    }
    if (const Json* v = keys.tag) {
        PathScope s(ctx_, "tag");
        std::string tag;
        JsonReader<std::string>::Read(tag, *v, ctx_);
        go.SetTag(tag);
    }
    if (const Json* v = keys.layer) {
        PathScope s(ctx_, "layer");
        int layer = 0;
        JsonReader<int>::Read(layer, *v, ctx_);
        go.SetLayer(layer);
    }
    if (const Json* v = keys.active) {
        PathScope s(ctx_, "active");
        bool active = true;
        JsonReader<bool>::Read(active, *v, ctx_);
        go.SetActive(active);
    }
}

// The steps run in a fixed order: create the object or build its template, apply placement, apply
// overrides, register the id, then add components and children. Later steps rely on the object
// made by the first.
std::unique_ptr<GameObject> ObjectBuilder::ReadObject(const Json& j, int depth) {
    if (!j.is_object()) detail::WrongKind(j, "an object description", ctx_);
    const ObjectKeys keys = ScanObjectKeys(j);

    std::unique_ptr<GameObject> go;
    if (const Json* it = keys.templateName) {
        PathScope s(ctx_, "template");
        if (!it->is_string()) detail::WrongKind(*it, "a template name", ctx_);
        // The outermost file starts at depth 0, so a chain of 16 templates loads and the 17th
        // fails.
        if (depth >= kMaxTemplateDepth)
            ctx_.Fail("templates nested too deeply (a template including itself?)");
        const std::string name = it->get<std::string>();
        std::shared_ptr<const Json> doc;
        try {
            doc = Content::LoadJson("prefabs/" + name);
        } catch (const ContentError& e) {
            // Rethrown through this context, so the message names the place that asked for the
            // template as well as the cause.
            ctx_.Fail(std::string("cannot load template \"") + name + "\": " + e.what());
        }
        // A fresh context and builder give the instance its own ids and pending references, so two
        // instances of one template in a scene do not clash over ids.
        ReadContext inner("prefabs/" + name + ".json");
        ObjectBuilder builder(inner);
        go = builder.ReadObject(*doc, depth + 1);
        // Resolved here, while the tree holds nothing but the template's content, so its
        // references bind inside the instance. References from overrides come later and go to the
        // outer context.
        builder.Resolve({go.get()});
    } else {
        go = GameObject::CreateDetached("GameObject");
    }

    // Comes after the template's own placement, so that the instance's values win.
    ApplyPlacement(*go, keys);
    // Applied before this description's components and children are added, so an override can
    // reach only what came from the template.
    if (const Json* it = keys.overrides) {
        PathScope s(ctx_, "overrides");
        if (!keys.templateName) ctx_.Fail("\"overrides\" belong to a template instance");
        if (!it->is_array()) detail::WrongKind(*it, "an array of component overrides", ctx_);
        for (size_t i = 0; i < it->size(); ++i) {
            PathScope si(ctx_, static_cast<size_t>(i));
            ApplyOverride(*go, (*it)[i]);
        }
    }
    // Registered with the builder of the file that writes it, even for a template instance, so a
    // scene can refer to the instance's root as "#id".
    if (const Json* it = keys.id) {
        PathScope s(ctx_, "id");
        if (!it->is_string()) detail::WrongKind(*it, "a string", ctx_);
        // emplace keeps the earlier entry and reports false when the id is taken, so a repeated id
        // is an error rather than a silent redirect.
        if (!ids_.emplace(it->get<std::string>(), go.get()).second)
            ctx_.Fail("duplicate id \"" + it->get<std::string>() + "\"");
    }
    if (const Json* it = keys.components) {
        PathScope s(ctx_, "components");
        if (!it->is_array()) detail::WrongKind(*it, "an array of components", ctx_);
        for (size_t i = 0; i < it->size(); ++i) {
            PathScope si(ctx_, static_cast<size_t>(i));
            ReadComponent(*go, (*it)[i]);
        }
    }
    if (const Json* it = keys.children) {
        PathScope s(ctx_, "children");
        if (!it->is_array()) detail::WrongKind(*it, "an array of objects", ctx_);
        for (size_t i = 0; i < it->size(); ++i) {
            PathScope si(ctx_, static_cast<size_t>(i));
            // Same builder and same depth: children share the file's ids, and their nesting is
            // bounded by the JSON depth limit instead.
            go->AddChild(ReadObject((*it)[i], depth));
        }
    }
    return go;
}

// Creates the component named by "type", fills it and attaches it. A name works only if its type
// was registered, as SW_REGISTER_COMPONENT does.
void ObjectBuilder::ReadComponent(GameObject& go, const Json& j) {
    if (!j.is_object()) detail::WrongKind(j, "a component description", ctx_);
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) ctx_.Fail("a component needs a \"type\" name");
    const std::string typeName = typeIt->get<std::string>();
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) {
        PathScope s(ctx_, "type");
        ctx_.Fail("unknown component type \"" + typeName + "\"");
    }
    std::unique_ptr<Component> c = type->create();
    // The last argument names the keys that are not fields of the component but are handled in
    // this function.
    ReadFieldsInto(c.get(), *type->fields, j, ctx_, typeName.c_str(), {"type", "enabled"});
    if (auto it = j.find("enabled"); it != j.end()) {
        PathScope s(ctx_, "enabled");
        bool enabled = true;
        JsonReader<bool>::Read(enabled, *it, ctx_);
        c->SetEnabled(enabled);
    }
    // Attached last, so the component joins the object with its fields and enabled flag already
    // set.
    go.AttachComponent(std::move(c), type->hooks);
}

// Fields of a component inside a template instance, read in the instance's file: its
// references resolve there (a scene wiring a template to its own objects).
void ObjectBuilder::ApplyOverride(GameObject& instance, const Json& j) {
    if (!j.is_object()) detail::WrongKind(j, "a component override", ctx_);
    // Without a "path" the override applies to the root of the instance.
    std::string path = ".";
    if (auto it = j.find("path"); it != j.end()) {
        PathScope s(ctx_, "path");
        JsonReader<std::string>::Read(path, *it, ctx_);
    }
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) ctx_.Fail("an override needs a \"type\" name");
    const std::string typeName = typeIt->get<std::string>();
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) {
        PathScope s(ctx_, "type");
        ctx_.Fail("unknown component type \"" + typeName + "\"");
    }
    GameObject* target = &instance;
    if (path != "." && !path.empty()) {
        Transform* t = instance.transform()->Find(path);
        if (!t) {
            PathScope s(ctx_, "path");
            ctx_.Fail("no object at \"" + path + "\" in the template");
        }
        target = t->gameObject();
    }
    Component* component = nullptr;
    for (const auto& c : target->components()) {
        // Compared by exact type name. When the object has several components of the type, the
        // first one is changed.
        if (typeName == c->TypeName()) {
            component = c.get();
            break;
        }
    }
    if (!component) ctx_.Fail("no " + typeName + " at \"" + path + "\" in the template");
    ReadFieldsInto(component, *type->fields, j, ctx_, typeName.c_str(), {"path", "type"});
}

// With rootsNamed false, the path starts below the single top object, and "." or an empty path
// means that object. With it true, the first segment must be the name of a top object. Returns
// null when nothing matches.
GameObject* FindByPath(const std::vector<GameObject*>& tops, const std::string& path,
                       bool rootsNamed) {
    if (!rootsNamed) {
        GameObject* top = tops.front();
        if (path == "." || path.empty()) return top;
        Transform* t = top->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // "Player/Arm/Hand" splits into the root name "Player" and the rest "Arm/Hand". Without a
    // slash the whole path is the root name.
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    // Goes on after a root whose name matches but which lacks the rest of the path, so roots
    // sharing a name are tried in turn.
    for (GameObject* top : tops) {
        if (top->name() != first) continue;
        if (slash == std::string::npos) return top;
        if (Transform* t = top->transform()->Find(std::string_view(path).substr(slash + 1)))
            return t->gameObject();
    }
    return nullptr;
}

// Binds every queued reference to its object and throws at the first that cannot be bound. A scene
// with one root still counts as having named roots, which is why the file's folder is checked too.
void ObjectBuilder::Resolve(const std::vector<GameObject*>& tops) {
    // A template's paths start below its root; a scene's start with a root's name.
    const bool rootsNamed = tops.size() != 1 || ctx_.file().rfind("scenes/", 0) == 0;
    for (auto& ref : ctx_.pendingRefs()) {
        GameObject* target = nullptr;
        // "#door" looks up the id "door" in this file; anything else is a path.
        if (!ref.path.empty() && ref.path[0] == '#') {
            auto it = ids_.find(ref.path.substr(1));
            target = it == ids_.end() ? nullptr : it->second;
        } else {
            target = FindByPath(tops, ref.path, rootsNamed);
        }
        if (!target) throw ContentError(ref.where + ": no object at \"" + ref.path + "\"");
        // assign refuses an object that lacks the component type the field points to.
        if (!ref.assign(target))
            throw ContentError(ref.where + ": \"" + ref.path +
                               "\" lacks the component this field needs");
    }
    // Leaves nothing pending, so the same references are not bound twice.
    ctx_.pendingRefs().clear();
}

// ok tells whether the file opened, which separates a missing file from an empty one: both return
// an empty string. Binary mode keeps the bytes as stored, without newline translation.
std::string ReadFile(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

// The caches are keyed by relative path, so without clearing them the same name would still return
// content from the previous root.
void Content::SetAssetRoot(std::filesystem::path root) {
    RootStorage() = std::move(root);
    ClearCaches();
}

const std::filesystem::path& Content::AssetRoot() {
    return RootStorage();
}

// Counts the error and keeps its text besides logging it. The count never goes down, so comparing
// it before and after an operation shows whether new errors were reported.
void Content::ReportError(std::string_view text) {
    ++Errors().count;
    Errors().last = std::string(text);
    Log::Error(text);
}

int Content::ErrorsReported() {
    return Errors().count;
}

// Refers to the live text, which the next ReportError replaces; copy it to keep it. Empty until
// the first error.
const std::string& Content::LastError() {
    return Errors().last;
}

// Callbacks stay registered until the process ends, so whatever they capture must live as long.
void Content::RegisterCacheClear(std::function<void()> clear) {
    CacheClears().push_back(std::move(clear));
}

void Content::ClearCaches() {
    JsonCache().clear();
    // A callback must not register another one, since growing the list would invalidate this loop.
    for (auto& c : CacheClears()) c();
}

// Takes a path without extension, so "prefabs/Crate" reads prefabs/Crate.json, and returns a
// document shared by all its readers. Throws ContentError on a bad name, a missing file or
// malformed JSON.
std::shared_ptr<const Json> Content::LoadJson(const std::string& relativePath) {
    auto& cache = JsonCache();
    if (auto it = cache.find(relativePath); it != cache.end()) return it->second;
    // Names come from content files; keep them inside the asset folder.
    if (relativePath.find("..") != std::string::npos ||
        (!relativePath.empty() && relativePath[0] == '/'))
        throw ContentError(relativePath + ".json: not a valid asset name");
    const std::filesystem::path file = AssetRoot() / (relativePath + ".json");
    bool ok = false;
    const std::string text = ReadFile(file, ok);
    if (!ok)
        throw ContentError(relativePath + ".json: file not found under " + AssetRoot().string());
    auto doc = std::make_shared<Json>();
    const std::string name = relativePath + ".json";
    ContentSax sax(*doc, text, name);
    // False comes from a syntax error, an oversized number or too deep a nesting; each has already
    // put its message in the handler.
    if (!Json::sax_parse(text, &sax)) throw ContentError(sax.error());
    // Stored only after a complete parse, so a failed file is read again on the next request.
    cache.emplace(relativePath, doc);
    return doc;
}

// True only if the template's file can be found and parsed; its objects are not built, so building
// may still fail. A successful check leaves the document cached for that build.
bool Content::TemplateExists(const std::string& name) {
    try {
        LoadJson("prefabs/" + name);
        return true;
    } catch (const ContentError&) {
        return false;
    }
}

// Either fills roots with the whole scene or leaves it empty with error set. What roots held
// before is destroyed in both cases.
bool Content::BuildScene(const std::string& name, std::vector<std::unique_ptr<GameObject>>& roots,
                         std::string& error) {
    roots.clear();
    try {
        auto doc = LoadJson("scenes/" + name);
        ReadContext ctx("scenes/" + name + ".json");
        if (!doc->is_object()) detail::WrongKind(*doc, "a scene object", ctx);
        for (auto it = doc->begin(); it != doc->end(); ++it)
            if (it.key() != "objects" && it.key() != "comment") {
                PathScope s(ctx, it.key());
                ctx.Fail("unknown key \"" + it.key() + "\" of a scene");
            }
        auto objects = doc->find("objects");
        if (objects == doc->end() || !objects->is_array())
            ctx.Fail("a scene needs an \"objects\" array");
        // One builder serves all the scene's objects, so ids must be unique across its roots and
        // any object can refer to any other.
        ObjectBuilder builder(ctx);
        PathScope s(ctx, "objects");
        for (size_t i = 0; i < objects->size(); ++i) {
            PathScope si(ctx, static_cast<size_t>(i));
            roots.push_back(builder.ReadObject((*objects)[i], 0));
        }
        std::vector<GameObject*> tops;
        for (auto& r : roots) tops.push_back(r.get());
        // Waits until the last root is read, because an early object may refer to a later root.
        builder.Resolve(tops);
        return true;
    } catch (const ContentError& e) {
        // Drops the roots built before the failure, so the caller never sees half a scene.
        roots.clear();
        error = e.what();
        return false;
    }
}

// Accepts either a bare array of scene names or an object holding that array under "scenes".
bool Content::ReadBuildList(std::vector<std::string>& names, std::string& error) {
    try {
        auto doc = LoadJson("scenes/BuildList");
        ReadContext ctx(kBuildListFile);
        // A generated list says so in a comment beside its scenes.
        if (doc->is_object()) {
            for (auto it = doc->begin(); it != doc->end(); ++it)
                if (it.key() != "scenes" && it.key() != "comment")
                    ctx.Fail("unknown key \"" + it.key() + "\" in the build list");
            auto scenes = doc->find("scenes");
            if (scenes == doc->end()) ctx.Fail("the build list has no \"scenes\"");
            PathScope s(ctx, "scenes");
            JsonReader<std::vector<std::string>>::Read(names, *scenes, ctx);
        } else {
            JsonReader<std::vector<std::string>>::Read(names, *doc, ctx);
        }
        return true;
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

// Builds a template as a detached tree owned by the caller, or returns null with error set. Its
// references start below the root, as they do for a nested instance.
std::unique_ptr<GameObject> Content::BuildTemplate(const std::string& name, std::string& error) {
    try {
        auto doc = LoadJson("prefabs/" + name);
        ReadContext ctx("prefabs/" + name + ".json");
        ObjectBuilder builder(ctx);
        auto go = builder.ReadObject(*doc, 0);
        builder.Resolve({go.get()});
        return go;
    } catch (const ContentError& e) {
        error = e.what();
        return nullptr;
    }
}

bool Content::ReadSettings(const std::string& name,
                           const std::function<void(const Json&, ReadContext&)>& read,
                           std::string& error) {
    try {
        auto doc = LoadJson("settings/" + name);
        ReadContext ctx("settings/" + name + ".json");
        read(*doc, ctx);
        // Checked after the callback, when all fields have been read. Settings have no object
        // tree, so a queued reference could never be resolved.
        if (!ctx.pendingRefs().empty()) ctx.Fail("settings assets cannot hold object references");
        return true;
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

// Builds a template and hands it to the parent or, without one, to the active scene. The returned
// pointer does not own the object. On failure the error is reported and null returned.
GameObject* Instantiate(const std::string& templateName, Transform* parent) {
    std::string error;
    std::unique_ptr<GameObject> go = Content::BuildTemplate(templateName, error);
    if (!go) {
        Content::ReportError(error);
        return nullptr;
    }
    // Taken before the move, which leaves go empty.
    GameObject* raw = go.get();
    if (parent) {
        parent->gameObject()->AddChild(std::move(go));
    } else {
        Scenes().GetActiveScene()->AddRoot(std::move(go));
    }
    return raw;
}

void JsonReader<TemplateRef>::Read(TemplateRef& out, const Json& j, ReadContext& ctx) {
    // An explicit null means no template and clears any earlier name.
    if (j.is_null()) {
        out.name.clear();
        return;
    }
    if (!j.is_string()) detail::WrongKind(j, "a template name", ctx);
    out.name = j.get<std::string>();
    try {
        // Loads the template now so that a wrong name fails where it is written, not when the
        // template is first used. It only parses and builds nothing, so a template may name itself
        // in such a field without recursing.
        Content::LoadJson("prefabs/" + out.name);
    } catch (const ContentError& e) {
        ctx.Fail("cannot load template \"" + out.name + "\": " + e.what());
    }
}

}  // namespace sw
