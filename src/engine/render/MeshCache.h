#pragma once

#include <memory>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/MeshDesc.h"

namespace sw {

// Generated meshes by description: equal descriptions share one immutable mesh. Meshes do
// not depend on the asset root, so the cache outlives engines and asset-root changes.
class MeshCache {
public:
    // The shared mesh of a description. An invalid description built in code logs an error
    // and yields the clamped shape (never a crash).
    static std::shared_ptr<const Mesh> Get(const MeshDesc& desc);
    // The mesh of a meshes/<Name>.json asset; throws ContentError.
    static std::shared_ptr<const Mesh> Load(const std::string& name);
    static MeshDesc LoadDesc(const std::string& name);

    static size_t size();
    static void Clear();
};

}  // namespace sw
