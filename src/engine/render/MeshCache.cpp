/*
 * Builds meshes from descriptions once and hands out the shared result. A description is reduced
 * to a bit key, looked up in one process-wide map, and built only on a miss. Named assets are
 * first read into a description, so they share entries with equal descriptions made elsewhere.
 */
#include "engine/render/MeshCache.h"

#include <unordered_map>

#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace sw {

namespace {
struct KeyHash {
    size_t operator()(const MeshDesc::KeyBits& key) const {
        uint64_t h = 1469598103934665603ull;  // FNV-1a over the words
        for (uint32_t w : key) h = (h ^ w) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};
using MeshMap = std::unordered_map<MeshDesc::KeyBits, std::shared_ptr<const Mesh>, KeyHash>;
MeshMap& Meshes() {
    static MeshMap meshes;
    return meshes;
}
}  // namespace

std::shared_ptr<const Mesh> MeshCache::Get(const MeshDesc& desc) {
    const MeshDesc::KeyBits key = desc.Key();
    auto& meshes = Meshes();
    if (auto it = meshes.find(key); it != meshes.end()) return it->second;
    std::string why;
    // Logged only on a miss: the mesh is built and cached anyway, so repeats of the same bad
    // description stay quiet until Clear.
    if (!desc.Validate(why)) Log::Error("Mesh description " + desc.Describe() + ": " + why);
    auto mesh = std::make_shared<const Mesh>(desc.Build());
    meshes.emplace(key, mesh);
    return mesh;
}

MeshDesc MeshCache::LoadDesc(const std::string& name) {
    auto doc = Content::LoadJson("meshes/" + name);
    ReadContext ctx("meshes/" + name + ".json");
    // An asset holds a description, not the name of another asset.
    if (!doc->is_object()) detail::WrongKind(*doc, "a mesh description", ctx);
    MeshDesc desc;
    JsonReader<MeshDesc>::Read(desc, *doc, ctx);
    return desc;
}

std::shared_ptr<const Mesh> MeshCache::Load(const std::string& name) {
    return Get(LoadDesc(name));
}

size_t MeshCache::size() {
    return Meshes().size();
}

void MeshCache::Clear() {
    // Drops the cache's own references; meshes still held elsewhere live on.
    Meshes().clear();
}

}  // namespace sw
