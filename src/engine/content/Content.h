#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sw {

// Scenes, templates and settings assets: JSON files under the asset root, loaded by name
// (scenes/<Name>.json, prefabs/<Name>.json, settings/<Name>.json). Parsed files are cached.
class Content {
public:
    static void SetAssetRoot(std::filesystem::path root);
    static const std::filesystem::path& AssetRoot();

    // Builds every root object of a scene, detached; false with the reason on any error.
    static bool BuildScene(const std::string& name, std::vector<std::unique_ptr<GameObject>>& roots,
                           std::string& error);
    static bool ReadBuildList(std::vector<std::string>& names, std::string& error);
    static constexpr const char* kBuildListFile = "scenes/BuildList.json";

    // Builds a template, detached; nullptr with the reason on any error.
    static std::unique_ptr<GameObject> BuildTemplate(const std::string& name, std::string& error);
    static bool TemplateExists(const std::string& name);

    // Loads (once) and returns a settings asset of a reflected type; nullptr and a logged
    // error when it is missing or malformed. A type with a static CheckLoaded(const T&,
    // const std::string& name) has it run after each load, to log what it finds wrong.
    template <typename T>
    static const T* Settings(const std::string& name) {
        auto& cache = SettingsCache<T>();
        auto it = cache.find(name);
        if (it != cache.end()) return it->second.get();
        auto value = std::make_unique<T>();
        std::string error;
        if (!ReadSettings(
                name,
                [&](const Json& j, ReadContext& ctx) {
                    // A generated asset names its source in a top-level comment.
                    if (j.is_object() && j.contains("comment")) {
                        Json body = j;
                        body.erase("comment");
                        JsonReader<T>::Read(*value, body, ctx);
                    } else {
                        JsonReader<T>::Read(*value, j, ctx);
                    }
                },
                error)) {
            ReportError(error);
            return nullptr;
        }
        const T* raw = value.get();
        cache.emplace(name, std::move(value));
        // What the reader cannot see, such as names of other assets, is checked once per load.
        if constexpr (requires { T::CheckLoaded(*raw, name); }) T::CheckLoaded(*raw, name);
        return raw;
    }

    // Parsed JSON of an asset file ("prefabs/Food/Tomato"), cached; throws ContentError.
    static std::shared_ptr<const Json> LoadJson(const std::string& relativePath);
    static void ClearCaches();

    // Logs an error of a content file and counts it, so a run can tell it met broken content
    // even where the game carries on without the file.
    static void ReportError(std::string_view text);
    static int ErrorsReported();
    static const std::string& LastError();
    // Other asset caches (materials, sprites, clips) clear themselves with these.
    static void RegisterCacheClear(std::function<void()> clear);

private:
    static bool ReadSettings(const std::string& name,
                             const std::function<void(const Json&, ReadContext&)>& read,
                             std::string& error);
    template <typename T>
    static std::unordered_map<std::string, std::unique_ptr<T>>& SettingsCache() {
        static std::unordered_map<std::string, std::unique_ptr<T>> cache;
        static const bool registered = (RegisterCacheClear([] { cache.clear(); }), true);
        (void)registered;
        return cache;
    }
};

// Builds a template under a parent (or at the root of the active scene); its local
// placement is the template's own. nullptr and a logged error when it cannot be built.
GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);

// A template named in a content file; checked to exist when the file is read.
struct TemplateRef {
    std::string name;
    bool IsSet() const { return !name.empty(); }
    GameObject* Instantiate(Transform* parent = nullptr) const {
        return sw::Instantiate(name, parent);
    }
    bool operator==(const TemplateRef&) const = default;
};

template <>
struct JsonReader<TemplateRef> {
    static void Read(TemplateRef& out, const Json& j, ReadContext& ctx);
};

}  // namespace sw
