#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"

namespace sw {

// Material assets (materials/<Name>.json), loaded by name and shared. Materials can be
// changed at run time, so each engine keeps its own set: one game world (or test) never
// sees another's edits. Without a running engine a process-wide set serves.
//
// Asset format:
//   {"shader": "Standard", "blend": "opaque", "doubleSided": false, "color": "#FFCC00",
//    "colors": {"_ADDColor": [1, 1, 1, 0]}, "floats": {"_RangeCenter": 0.3},
//    "vectors": {"_Offset": [0, 0, 0, 0]}, "textures": {"_MainTex": "SpriteName"}}
class MaterialLibrary : public EngineService {
public:
    MaterialLibrary() = default;

    // The shared material of an asset; throws ContentError naming the file and JSON path.
    static std::shared_ptr<Material> Load(const std::string& name);
    // As Load, but logs the error and returns nullptr.
    static std::shared_ptr<Material> Find(const std::string& name);
    // Makes a material built in code loadable by its name (replacing any of that name).
    static void Register(std::shared_ptr<Material> material);
    static void Clear();

    // Reads a material description (the asset format above); throws ContentError.
    static std::shared_ptr<Material> Parse(const std::string& name, const Json& j,
                                           ReadContext& ctx);

private:
    static MaterialLibrary& Current();
    std::unordered_map<std::string, std::shared_ptr<Material>> materials_;
};

}  // namespace sw
