/*
 * Turns material JSON into shared Material objects and caches them by name in the current engine's
 * set, or in a process-wide fallback. Load looks in the cache, then reads and parses the asset;
 * Find wraps it for callers that prefer null to an exception; Register puts materials built in
 * code into the same map. Loads of one name share one object, so an edit through one pointer shows
 * through the others.
 */
#include "engine/render/MaterialLibrary.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"

namespace sw {

namespace {

// Built on first use, so the cache-clear callback below can reach it whatever the static
// initialisation order.
MaterialLibrary& Detached() {
    static MaterialLibrary library;
    return library;
}

[[maybe_unused]] const bool g_clearRegistered =
    (Content::RegisterCacheClear([] { MaterialLibrary::Clear(); }), true);

// Parse rejects a key not listed here, so a key it learns to read must be added too; "comment" is
// accepted but never read.
const std::vector<std::string> kMaterialKeys = {"shader",   "look",   "blend",  "doubleSided",
                                                "color",    "colors", "floats", "vectors",
                                                "textures", "comment"};

// Visits the named values of one optional section. Each entry adds its key to the error path, so a
// bad number is reported under, say, floats and then _RangeCenter.
template <typename Fn>
void ForEachEntry(const Json& j, const char* key, ReadContext& ctx, Fn&& fn) {
    auto it = j.find(key);
    if (it == j.end()) return;
    PathScope s(ctx, key);
    if (!it->is_object()) detail::WrongKind(*it, "an object of named values", ctx);
    for (auto e = it->begin(); e != it->end(); ++e) {
        PathScope se(ctx, e.key());
        fn(e.key(), e.value());
    }
}

}  // namespace

MaterialLibrary& MaterialLibrary::Current() {
    return Engine::HasCurrent() ? Engine::Current().Service<MaterialLibrary>() : Detached();
}

std::shared_ptr<Material> MaterialLibrary::Parse(const std::string& name, const Json& j,
                                                 ReadContext& ctx) {
    if (!j.is_object()) detail::WrongKind(j, "a material description", ctx);
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(kMaterialKeys.begin(), kMaterialKeys.end(), it.key()) ==
            kMaterialKeys.end()) {
            PathScope s(ctx, it.key());
            ctx.Fail("unknown key \"" + it.key() + "\" of a material");
        }
    }
    auto m = std::make_shared<Material>(name, "Standard");
    if (auto it = j.find("shader"); it != j.end()) {
        PathScope s(ctx, "shader");
        std::string shader;
        JsonReader<std::string>::Read(shader, *it, ctx);
        if (shader.empty()) ctx.Fail("a material needs a shader name");
        m->SetShader(shader);
    }
    if (auto it = j.find("look"); it != j.end()) {
        PathScope s(ctx, "look");
        JsonReader<SurfaceLook>::Read(m->look, *it, ctx);
    }
    if (auto it = j.find("blend"); it != j.end()) {
        PathScope s(ctx, "blend");
        JsonReader<BlendMode>::Read(m->blend, *it, ctx);
    }
    if (auto it = j.find("doubleSided"); it != j.end()) {
        PathScope s(ctx, "doubleSided");
        JsonReader<bool>::Read(m->doubleSided, *it, ctx);
    }
    // Writes _Color before the colors section is read, so a _Color entry there wins: color
    // "#FFCC00" with colors _Color [1, 1, 1, 1] ends white.
    if (auto it = j.find("color"); it != j.end()) {
        PathScope s(ctx, "color");
        Color c;
        JsonReader<Color>::Read(c, *it, ctx);
        m->SetColor(c);
    }
    ForEachEntry(j, "colors", ctx, [&](const std::string& key, const Json& v) {
        Color c;
        JsonReader<Color>::Read(c, v, ctx);
        m->SetColor(key, c);
    });
    ForEachEntry(j, "floats", ctx, [&](const std::string& key, const Json& v) {
        float f = 0.0f;
        JsonReader<float>::Read(f, v, ctx);
        m->SetFloat(key, f);
    });
    ForEachEntry(j, "vectors", ctx, [&](const std::string& key, const Json& v) {
        glm::vec4 vec;
        JsonReader<glm::vec4>::Read(vec, v, ctx);
        m->SetVector(key, vec);
    });
    ForEachEntry(j, "textures", ctx, [&](const std::string& key, const Json& v) {
        std::string sprite;
        JsonReader<std::string>::Read(sprite, v, ctx);
        if (!sprite.empty()) {
            // The loaded sprite is not used here; the call only checks the name, and a failure is
            // raised again with this material's path. An empty name skips the check and is stored
            // as it is.
            try {
                SpriteLibrary::Load(sprite);
            } catch (const ContentError& e) {
                ctx.Fail("cannot load sprite \"" + sprite + "\": " + e.what());
            }
        }
        m->SetTexture(key, sprite);
    });
    return m;
}

std::shared_ptr<Material> MaterialLibrary::Load(const std::string& name) {
    MaterialLibrary& lib = Current();
    if (auto it = lib.materials_.find(name); it != lib.materials_.end()) return it->second;
    auto doc = Content::LoadJson("materials/" + name);
    ReadContext ctx("materials/" + name + ".json");
    // Parsed before it is stored, so a failed parse leaves no entry behind and the next Load tries
    // again.
    auto m = Parse(name, *doc, ctx);
    lib.materials_.emplace(name, m);
    return m;
}

std::shared_ptr<Material> MaterialLibrary::Find(const std::string& name) {
    try {
        return Load(name);
    } catch (const ContentError& e) {
        Content::ReportError(e.what());
        return nullptr;
    }
}

void MaterialLibrary::Register(std::shared_ptr<Material> material) {
    if (!material) return;
    // The key is the name at this moment; a later SetName does not move the entry.
    const std::string name = material->name();
    Current().materials_[name] = std::move(material);
}

void MaterialLibrary::Clear() {
    // Empties both sets, since materials may have been loaded while no engine was running. Holders
    // of a shared pointer keep their material; later loads build a new one.
    if (Engine::HasCurrent())
        if (MaterialLibrary* lib = Engine::Current().FindService<MaterialLibrary>())
            lib->materials_.clear();
    Detached().materials_.clear();
}

}  // namespace sw
