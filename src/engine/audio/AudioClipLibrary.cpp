/*
 * Resolves a clip name through three process-wide maps: finished clips registered by code,
 * generators, then clips already built from recipes. Only when all three fail does it read and
 * synthesise the JSON recipe. A generator's result moves into the registered map, so clearing the
 * content caches drops recipe clips alone.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <unordered_map>

#include "engine/audio/SynthRecipe.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace sw {

namespace {

using ClipMap = std::unordered_map<std::string, std::shared_ptr<const AudioClip>>;

// A function-local static is built on first use, so other static initialisers can register clips
// whatever their order.
ClipMap& Registered() {
    static ClipMap clips;
    return clips;
}

std::unordered_map<std::string, std::function<std::shared_ptr<const AudioClip>()>>& Generators() {
    static std::unordered_map<std::string, std::function<std::shared_ptr<const AudioClip>()>>
        makers;
    return makers;
}

ClipMap& Loaded() {
    static ClipMap clips;
    return clips;
}

// The comma expression yields true, so initialising this constant performs the registration during
// static initialisation.
[[maybe_unused]] const bool g_clearRegistered =
    (Content::RegisterCacheClear([] { AudioClipLibrary::ClearLoaded(); }), true);

}  // namespace

std::shared_ptr<const AudioClip> AudioClipLibrary::Load(const std::string& name) {
    if (auto it = Registered().find(name); it != Registered().end()) return it->second;
    if (auto it = Generators().find(name); it != Generators().end()) {
        std::shared_ptr<const AudioClip> clip = it->second();
        // A null result is not stored: the lookup falls through to the recipes, and the next Load
        // runs the generator again.
        if (clip) {
            Registered()[name] = clip;
            return clip;
        }
    }
    if (auto it = Loaded().find(name); it != Loaded().end()) return it->second;
    auto doc = Content::LoadJson("audio/" + name);
    ReadContext ctx("audio/" + name + ".json");
    SynthRecipe recipe;
    JsonReader<SynthRecipe>::Read(recipe, *doc, ctx);
    std::shared_ptr<const AudioClip> clip = recipe.Build(name);
    // Stored only after a successful build, so a recipe that throws is read again next time.
    Loaded().emplace(name, clip);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(const std::string& name) {
    try {
        return Load(name);
    } catch (const ContentError& e) {
        Content::ReportError(e.what());
        return nullptr;
    }
}

void AudioClipLibrary::Register(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    const std::string name = clip->name();
    Registered()[name] = std::move(clip);
}

void AudioClipLibrary::RegisterGenerator(const std::string& name,
                                         std::function<std::shared_ptr<const AudioClip>()> make) {
    if (!make) return;
    Generators()[name] = std::move(make);
}

void AudioClipLibrary::Unregister(const std::string& name) {
    // A generated clip sits in both maps; erasing just one would let Load still find the name.
    Registered().erase(name);
    Generators().erase(name);
}

void AudioClipLibrary::ClearLoaded() {
    Loaded().clear();
}

}  // namespace sw
