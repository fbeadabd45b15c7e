/*
 * Resolves sprite names through two process-wide maps: sprites handed in by code, and sprites
 * parsed from JSON on first request. Load searches them in that order before reading the asset;
 * Find and Exists wrap it and turn a ContentError into null or false. Clearing the content caches
 * empties only the second map.
 */
#include "engine/render/SpriteLibrary.h"

#include <unordered_map>

#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace sw {

namespace {

using SpriteMap = std::unordered_map<std::string, std::shared_ptr<const Sprite>>;

// A function-local static is built on first call, so it is ready even for a caller that runs
// during static initialisation.
SpriteMap& Registered() {
    static SpriteMap sprites;
    return sprites;
}

SpriteMap& Loaded() {
    static SpriteMap sprites;
    return sprites;
}

[[maybe_unused]] const bool g_clearRegistered =
    (Content::RegisterCacheClear([] { SpriteLibrary::ClearLoaded(); }), true);

}  // namespace

std::shared_ptr<const Sprite> SpriteLibrary::Load(const std::string& name) {
    if (auto it = Registered().find(name); it != Registered().end()) return it->second;
    if (auto it = Loaded().find(name); it != Loaded().end()) return it->second;
    auto doc = Content::LoadJson("sprites/" + name);
    ReadContext ctx("sprites/" + name + ".json");
    SpriteDesc desc;
    JsonReader<SpriteDesc>::Read(desc, *doc, ctx);
    auto sprite = std::make_shared<const Sprite>(name, std::move(desc));
    // Reached only after a successful read: a throw above caches nothing, so the next request
    // tries the asset again.
    Loaded().emplace(name, sprite);
    return sprite;
}

std::shared_ptr<const Sprite> SpriteLibrary::Find(const std::string& name) {
    try {
        return Load(name);
    } catch (const ContentError& e) {
        Content::ReportError(e.what());
        return nullptr;
    }
}

bool SpriteLibrary::Exists(const std::string& name) {
    try {
        Load(name);
        return true;
    } catch (const ContentError&) {
        return false;
    }
}

void SpriteLibrary::Register(std::shared_ptr<const Sprite> sprite) {
    if (!sprite) return;
    // Copied before the move below, which empties `sprite`.
    const std::string name = sprite->name();
    Registered()[name] = std::move(sprite);
}

void SpriteLibrary::Unregister(const std::string& name) {
    Registered().erase(name);
}

void SpriteLibrary::ClearLoaded() {
    Loaded().clear();
}

}  // namespace sw
