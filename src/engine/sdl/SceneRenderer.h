#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/sdl/GpuBuffer.h"
#include "engine/sdl/GpuMesh.h"
#include "engine/sdl/ShaderProgram.h"

namespace sw {

class Camera;

// Draws the live scene's mesh renderers through the main camera with one lit shader: a
// directional light, ambient light, the material's "_Color" (times vertex colours) and
// its "_ADDColor" wash (the colour mixed over the lit result by its alpha).
//
// Meshes are uploaded on first sight and cached by identity (a weak reference tells a
// freed mesh from a new one at the same address); an edited per-filter copy is not
// re-uploaded. Opaque draws are grouped by mesh, sub-mesh and face state and drawn
// instanced (model matrix and material colours per instance), so a hundred equal boxes
// cost one draw call whatever their colours. Transparent and additive draws go after,
// back to front, merged only where neighbours share a mesh.
class SceneRenderer {
public:
    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int meshUploads = 0;  // since the renderer was made
        int cachedMeshes = 0;
    };

    // Null, with the reason, when the shader does not build on this context.
    static std::unique_ptr<SceneRenderer> Create(std::string& error);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    Color clearColor{0.53f, 0.74f, 0.92f, 1.0f};
    // The way the light travels, world space.
    glm::vec3 lightDirection = glm::normalize(glm::vec3(-0.3f, -1.0f, 0.45f));
    Color lightColor{0.75f, 0.75f, 0.75f, 1.0f};
    Color ambientColor{0.4f, 0.4f, 0.4f, 1.0f};

    // Clears the bound framebuffer and draws the current engine's scene into a viewport of
    // `pixels`. Without a main camera only the clear happens.
    void Render(glm::ivec2 pixels);
    const Stats& stats() const { return stats_; }

private:
    struct CachedMesh {
        std::weak_ptr<const Mesh> owner;
        std::unique_ptr<GpuMesh> gpu;  // null: the mesh is invalid (reported once)
    };
    struct Item {
        GpuMesh* mesh;
        int subMesh;
        const Material* material;
        glm::mat4 model;
        float depth;  // along the camera's forward, for transparent order
        BlendMode blend;
        bool doubleSided;
        bool mirrored;  // negative scale turns the winding over
    };
    struct Instance {
        glm::mat4 model;
        glm::vec3 normal[3];  // inverse transpose of the model's 3×3
        glm::vec4 colour;
        glm::vec4 addColour;
    };

    SceneRenderer() : instances_(GpuBuffer::Kind::Vertex, GpuBuffer::Usage::Stream) {}
    GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
    void Collect(const Camera& camera);
    void Draw(size_t begin, size_t end);
    void ApplyState(const Item& item);
    void SweepCache();

    std::unique_ptr<ShaderProgram> lit_;
    ShaderProgram::Handle viewProjection_ = -1;
    ShaderProgram::Handle toLight_ = -1;
    ShaderProgram::Handle light_ = -1;
    ShaderProgram::Handle ambient_ = -1;
    std::unordered_map<const Mesh*, CachedMesh> meshes_;
    std::vector<Item> items_;
    std::vector<Instance> instanceData_;
    GpuBuffer instances_;
    Stats stats_;
    int64_t frames_ = 0;
};

}  // namespace sw
