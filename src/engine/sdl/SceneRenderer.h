#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/sdl/GpuBuffer.h"
#include "engine/sdl/GpuMesh.h"
#include "engine/sdl/ShaderProgram.h"
#include "engine/sdl/ShadowMap.h"
#include "engine/sdl/Texture2D.h"
#include "engine/sdl/VertexArray.h"

namespace sw {

class Camera;

// Draws the live scene's mesh renderers through every enabled camera, in order of depth (lower
// first; equal depths in the order they were enabled), each into its viewport rectangle
// with its clear flags and culling mask. The world view - the main camera - has a sky gradient, one
// directional light with soft shadows (a shadow map read with percentage-closer filtering,
// fitted to the part of the view near the camera), hemisphere ambient light, distance fog
// into the horizon colour, the material's "_Color" (times vertex colours) and its
// "_ADDColor" wash (the colour mixed over the result by its alpha), and the paint marks of
// the paint targets as drops of their colour.
//
// The material's look picks the shading (SurfaceLook: lit, flat colour, animated water or
// magma, soft-lit, tiles with bright edges, warning stripes). "_Glossiness" and "_Metallic"
// shape the highlight.
// A transparent material with nothing visible (clear colour, no wash) is not drawn.
//
// Meshes are uploaded on first sight and cached by identity (a weak reference tells a
// freed mesh from a new one at the same address); meshes with the same contents share one
// upload, so per-object copies of one model still batch. An edited per-filter copy is not
// re-uploaded. An upload lives while something draws it: at each sweep (every
// kSweepEveryFrames) one whose mesh is gone or that nothing drew since the last sweep is
// freed, so what the GPU holds follows the scene, not every model ever shown. Opaque draws are
// grouped by mesh, sub-mesh and face state and drawn instanced (model matrix and material colours
// per instance), so a hundred equal boxes cost one draw call whatever their colours. Transparent
// and additive draws go after, back to front, merged only where neighbours share a mesh. Shadows
// and fog belong to the main camera's view; other cameras (models shown on a panel) see plain lit
// meshes.
class SceneRenderer {
public:
    // Frames between sweeps of uploads nothing drew.
    static constexpr int64_t kSweepEveryFrames = 120;

    struct Stats {
        int cameras = 0;          // cameras drawn, this frame
        int drawCalls = 0;        // scene pass (meshes and paint), this frame
        int shadowDrawCalls = 0;  // shadow pass, this frame
        int skyDrawCalls = 0;     // one per camera with a sky
        int instances = 0;
        int meshUploads = 0;  // since the renderer was made
        int cachedMeshes = 0;
        // Every draw call of the frame.
        int totalDrawCalls() const { return drawCalls + shadowDrawCalls + skyDrawCalls; }
    };

    // Texels along a side of the shadow map; a slower GPU may take a smaller one.
    static constexpr int kDefaultShadowMapSize = 2048;

    // Null, with the reason, when a shader or the shadow map does not build on this context.
    static std::unique_ptr<SceneRenderer> Create(std::string& error,
                                                 int shadowMapSize = kDefaultShadowMapSize);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    Color clearColor{0.53f, 0.74f, 0.92f, 1.0f};
    bool drawSky = true;
    Color skyZenith{0.36f, 0.62f, 0.95f, 1.0f};
    Color skyHorizon{0.86f, 0.94f, 1.0f, 1.0f};
    // Fog into the horizon colour between these distances from the camera (ground plane).
    float fogStart = 90.0f;
    float fogEnd = 260.0f;
    // The way the light travels, world space.
    glm::vec3 lightDirection = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.5f));
    Color lightColor{0.6f, 0.58f, 0.54f, 1.0f};
    Color ambientColor{0.44f, 0.47f, 0.52f, 1.0f};       // from above
    Color groundAmbientColor{0.36f, 0.33f, 0.3f, 1.0f};  // from below
    // Strength of the highlight and of the light rim at grazing angles.
    float specular = 0.12f;
    float rim = 0.18f;
    bool shadows = true;
    // How much of the direct light a shadow takes away (0: none, 1: all).
    float shadowStrength = 0.75f;
    // Shadows are cast within this distance of the camera.
    float shadowDistance = 45.0f;

    // Which cameras a call draws. Overlay cameras clear depth only (or nothing) and come
    // after the main camera: they show 3D models over the screen's UI, so the app draws them
    // after the UI; the rest are the world.
    enum class Cameras { All, World, Overlay };

    // Draws the current engine's cameras into a viewport of `pixels` of the bound
    // framebuffer. All and World first clear it (without a camera only the clear happens).
    void Render(glm::ivec2 pixels, Cameras which = Cameras::All);
    const Stats& stats() const { return stats_; }

private:
    struct CachedMesh {
        std::weak_ptr<const Mesh> owner;
        std::shared_ptr<GpuMesh> gpu;  // null: the mesh is invalid (reported once)
        int64_t drawnFrame = 0;
    };
    struct Item {
        GpuMesh* mesh;
        int subMesh;
        glm::mat4 model;
        glm::vec4 colour;
        glm::vec4 addColour;
        glm::vec4 params;
        float depth;      // along the camera's forward, for transparent order
        uint8_t program;  // the lit program of its look
        BlendMode blend;
        bool doubleSided;
        bool mirrored;  // negative scale turns the winding over
        bool castShadow;
        const Texture2D* texture;  // the material's main texture; null: none
    };
    struct Instance {
        glm::mat4 model;
        glm::vec3 normal[3];  // inverse transpose of the model's 3×3
        glm::vec4 colour;
        glm::vec4 addColour;
        glm::vec4 params;
    };

    SceneRenderer();
    GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
    void RenderCamera(const Camera& camera, bool world, glm::ivec2 pixels, int target);
    void Collect(const Camera& camera);
    void CollectPaint(const Camera& camera, const glm::vec3& eye, const glm::vec3& forward);
    glm::mat4 LightViewProjection(const Camera& camera);
    void DrawShadows(const glm::mat4& lightViewProjection);
    void DrawSky(const glm::mat4& viewProjection);
    void BindInstances(const Item& first, size_t begin);
    // The lit program in use, with the camera's values set once per camera.
    void UseLit(size_t program);
    void Draw(size_t begin, size_t end);
    void ApplyState(const Item& item);
    void SweepCache();
    // The GPU copy of a sprite drawn as a material's main texture; null when it has none.
    const Texture2D* TextureFor(const std::string& spriteName);

    // Lit programs: the lit looks, water, and unlit with magma.
    static constexpr size_t kLitPrograms = 3;
    std::array<std::unique_ptr<ShaderProgram>, kLitPrograms> lit_;
    std::unique_ptr<ShaderProgram> depth_;
    std::unique_ptr<ShaderProgram> sky_;
    std::unique_ptr<ShadowMap> shadowMap_;
    struct LitHandles {
        ShaderProgram::Handle viewProjection = -1, lightViewProjection = -1, normalOffset = -1,
                              shadowMap = -1, shadowTexel = -1, shadowStrength = -1, toLight = -1,
                              light = -1, skyAmbient = -1, groundAmbient = -1, eye = -1,
                              fogColour = -1, fog = -1, time = -1, specular = -1, rim = -1,
                              mainTex = -1, textured = -1;
    };
    std::array<LitHandles, kLitPrograms> litH_;
    // The camera being drawn, as the lit programs take it (RenderCamera fills it).
    struct LitCamera {
        glm::mat4 viewProjection{1.0f};
        glm::mat4 lightViewProjection{1.0f};
        float shadowStrength = 0.0f;
        glm::vec3 eye{0.0f};
        glm::vec3 fogColour{0.0f};
        glm::vec2 fog{0.0f};
    } litCamera_;
    uint32_t litSet_ = 0;  // lit programs that have this camera's values (a bit each)
    ShaderProgram* litInUse_ = nullptr;
    LitHandles* litHandlesInUse_ = nullptr;
    ShaderProgram::Handle depthLightViewProjection_ = -1;
    ShaderProgram::Handle skyInverse_ = -1, skyZenith_ = -1, skyHorizon_ = -1, skyToLight_ = -1;
    VertexArray skyArray_;
    std::shared_ptr<const Mesh> drop_;  // a paint mark
    struct CachedTexture {
        std::weak_ptr<const Sprite> sprite;
        std::unique_ptr<Texture2D> texture;  // null: no such sprite (reported once)
    };
    std::unordered_map<std::string, CachedTexture> textures_;
    std::unordered_map<const Mesh*, CachedMesh> meshes_;
    // Uploads by contents, so equal copies share one.
    std::unordered_map<uint64_t, std::weak_ptr<GpuMesh>> byContents_;
    std::vector<const Camera*> cameras_;
    std::vector<Item> items_;
    std::vector<Instance> instanceData_;
    GpuBuffer instances_;
    Stats stats_;
    int64_t frames_ = 0;
    float shadowTexelWorld_ = 0.03f;  // one shadow map texel, world units
};

}  // namespace sw
