/*
 * Draws the scene with OpenGL: Render picks the cameras, and RenderCamera takes each through
 * gathering, shadows, clearing, sky and lit draws. Collect turns visible mesh renderers and paint
 * marks into a flat item list whose sort order the later steps rely on: shadow casters lead, other
 * opaque items follow, blended ones come last. Item i is also instance i in one uploaded buffer,
 * so a run of alike neighbours becomes a single instanced draw, in the shadow pass and again in
 * the lit pass. Meshes and textures come from caches that are swept now and then, before items
 * take raw pointers into them.
 */
#include "engine/sdl/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshDesc.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PaintTarget.h"
#include "engine/render/PaintTargetRegistry.h"
#include "engine/render/RendererRegistry.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/sdl/SceneShaders.h"

namespace sw {

namespace {

constexpr const char* kAddColor = "_ADDColor";
constexpr const char* kGlossiness = "_Glossiness";
constexpr const char* kMetallic = "_Metallic";
// The two texture units stay apart so that the shadow map, bound once per camera, survives the
// main texture changing from batch to batch.
constexpr int kShadowUnit = 0;
constexpr int kMainTexUnit = 1;
// Below this alpha a transparent colour or wash shows nothing.
constexpr float kInvisibleAlpha = 1.0f / 512.0f;
// Fog range for cameras that have none.
constexpr float kNoFog = 1e30f;

// Per-instance inputs follow the mesh's own (0-3).
constexpr uint32_t kModel = 4;       // 4 columns: 4-7
constexpr uint32_t kNormalRows = 8;  // 3 columns: 8-10
constexpr uint32_t kColour = 11;
constexpr uint32_t kAddColour = 12;
constexpr uint32_t kParams = 13;

// The lit shader's look index (its params.x).
float LookOf(SurfaceLook look) {
    // The look travels as a float because it shares one vec4 instance input with the shadow,
    // glossiness and metallic values.
    return static_cast<float>(look);
}

constexpr uint32_t Bit(SurfaceLook look) {
    // One bit per look lets a program's whole set of looks be a single number, which Create writes
    // into the shader source and ProgramOf tests.
    return 1u << static_cast<uint32_t>(look);
}

// The looks of each lit program: those lit by the sun, the water, and the two that take no
// light (the magma glows).
constexpr uint32_t kProgramLooks[] = {
    Bit(SurfaceLook::Lit) | Bit(SurfaceLook::Soft) | Bit(SurfaceLook::Tiles) |
        Bit(SurfaceLook::Stripes),
    Bit(SurfaceLook::Water),
    Bit(SurfaceLook::Unlit) | Bit(SurfaceLook::Magma),
};
// Parallel to kProgramLooks: Create reads both with the same index, so an entry added, removed or
// moved in one must be matched in the other.
constexpr const char* kProgramNames[] = {"Lit", "Lit water", "Lit unlit and magma"};

// Returns the index of the first program whose mask holds the look: Water gives 1, Magma gives 2.
// A look listed in no mask falls back to program 0, so a new look has to be added to kProgramLooks
// to get its own shading.
uint8_t ProgramOf(SurfaceLook look) {
    for (uint8_t p = 0; p < std::size(kProgramLooks); ++p)
        if (kProgramLooks[p] & Bit(look)) return p;
    return 0;
}

glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// Transparent and additive share one rank so that they are sorted together by depth. Separate
// ranks would draw all of one kind over the other, whatever their distance.
int BlendOrder(BlendMode b) {
    return b == BlendMode::Opaque ? 0 : 1;
}

// FNV-1a over the bytes of every array: equal meshes made apart (per-object copies of one
// model) get one upload.
template <typename T>
void HashBytes(uint64_t& h, const std::vector<T>& v) {
    const auto* p = reinterpret_cast<const unsigned char*>(v.data());
    const size_t n = v.size() * sizeof(T);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    // The length goes in as well, so the border between arrays counts: {a, b} then {c} and {a}
    // then {b, c} feed the same bytes but differ in lengths 2, 1 against 1, 2.
    h = (h ^ v.size()) * 1099511628211ull;
}

uint64_t ContentsHash(const Mesh& m) {
    uint64_t h = 14695981039346656037ull;
    HashBytes(h, m.positions);
    HashBytes(h, m.normals);
    HashBytes(h, m.uvs);
    HashBytes(h, m.colors);
    HashBytes(h, m.indices);
    HashBytes(h, m.subMeshes);
    return h;
}

}  // namespace

SceneRenderer::SceneRenderer() : instances_(GpuBuffer::Kind::Vertex, GpuBuffer::Usage::Stream) {}

// Builds everything that can fail up front. On the first failure it returns null, and the
// half-built renderer frees what it already had, so a non-null result has all its programs and its
// shadow map.
std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error, int shadowMapSize) {
    namespace s = scene_shaders;
    std::unique_ptr<SceneRenderer> r(new SceneRenderer());
    static_assert(std::size(kProgramLooks) == kLitPrograms);
    for (size_t p = 0; p < kLitPrograms; ++p) {
        // Every lit program shares one fragment body; only the mask of looks written ahead of it
        // differs. The newline ends the mask's line before the body starts.
        const std::string fragment =
            s::kLooksDefine + std::to_string(kProgramLooks[p]) + "\n" + s::kLitFragment;
        r->lit_[p] = ShaderProgram::Create(kProgramNames[p], s::kLitVertex, fragment, error);
        if (!r->lit_[p]) return nullptr;
        ShaderProgram& lit = *r->lit_[p];
        LitHandles& h = r->litH_[p];
        h.viewProjection = lit.Find("u_viewProjection");
        h.lightViewProjection = lit.Find("u_lightViewProjection");
        h.normalOffset = lit.Find("u_normalOffset");
        h.shadowMap = lit.Find("u_shadowMap");
        h.shadowTexel = lit.Find("u_shadowTexel");
        h.shadowStrength = lit.Find("u_shadowStrength");
        h.toLight = lit.Find("u_toLight");
        h.light = lit.Find("u_light");
        h.skyAmbient = lit.Find("u_skyAmbient");
        h.groundAmbient = lit.Find("u_groundAmbient");
        h.eye = lit.Find("u_eye");
        h.fogColour = lit.Find("u_fogColour");
        h.fog = lit.Find("u_fog");
        h.time = lit.Find("u_time");
        h.specular = lit.Find("u_specular");
        h.rim = lit.Find("u_rim");
        h.mainTex = lit.Find("u_mainTex");
        h.textured = lit.Find("u_textured");
    }
    r->depth_ = ShaderProgram::Create("ShadowDepth", s::kDepthVertex, s::kDepthFragment, error);
    if (!r->depth_) return nullptr;
    r->sky_ = ShaderProgram::Create("Sky", s::kSkyVertex, s::kSkyFragment, error);
    if (!r->sky_) return nullptr;
    r->shadowMap_ = ShadowMap::Create(shadowMapSize, error);
    if (!r->shadowMap_) return nullptr;

    r->depthLightViewProjection_ = r->depth_->Find("u_lightViewProjection");
    r->skyInverse_ = r->sky_->Find("u_inverseViewProjection");
    r->skyZenith_ = r->sky_->Find("u_zenith");
    r->skyHorizon_ = r->sky_->Find("u_horizon");
    r->skyToLight_ = r->sky_->Find("u_toLight");

    // The drop has radius 1 so that the scale CollectPaint applies is directly the drop's size.
    // The renderer keeps the mesh alive itself, so its cache entry never counts as expired.
    MeshDesc drop;
    drop.shape = MeshShape::Sphere;
    drop.radius = 1.0f;
    drop.segments = 12;
    drop.rings = 6;
    auto mesh = std::make_shared<Mesh>(drop.Build());
    mesh->name = "paint_drop";
    r->drop_ = std::move(mesh);
    return r;
}

SceneRenderer::~SceneRenderer() = default;

// Looks up by address first, then by contents. An address alone is not enough: once the owner has
// expired, a new mesh may sit at the same place, so that entry is rebuilt. A failed upload is
// stored with a null GPU mesh, which later calls return without trying or logging again. The
// pointer returned belongs to the cache.
GpuMesh* SceneRenderer::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end() && !it->second.owner.expired()) {
        it->second.drawnFrame = frames_;
        return it->second.gpu.get();
    }
    CachedMesh entry;
    entry.owner = mesh;
    entry.drawnFrame = frames_;
    const uint64_t key = ContentsHash(*mesh);
    auto same = byContents_.find(key);
    // Locking gives null when the last user of that upload is gone, and the mesh is then uploaded
    // afresh below.
    if (same != byContents_.end()) entry.gpu = same->second.lock();
    if (!entry.gpu) {
        std::string error;
        std::unique_ptr<GpuMesh> gpu = GpuMesh::Upload(*mesh, error);
        if (gpu) {
            ++stats_.meshUploads;
            entry.gpu = std::move(gpu);
            byContents_.insert_or_assign(key, entry.gpu);
        } else {
            Log::Error("Renderer: mesh \"" + mesh->name + "\" not drawn: " + error);
        }
    }
    GpuMesh* gpu = entry.gpu.get();
    meshes_.insert_or_assign(mesh.get(), std::move(entry));
    return gpu;
}

// A name with no sprite is cached as null too, which saves a library lookup per item. A cached
// texture is reused only while its sprite lives; after that the name is looked up again and the
// texture rebuilt.
const Texture2D* SceneRenderer::TextureFor(const std::string& spriteName) {
    auto it = textures_.find(spriteName);
    if (it != textures_.end() && (!it->second.texture || !it->second.sprite.expired()))
        return it->second.texture.get();
    CachedTexture entry;
    if (std::shared_ptr<const Sprite> sprite = SpriteLibrary::Find(spriteName)) {
        entry.sprite = sprite;
        entry.texture = std::make_unique<Texture2D>(Texture2D::Format::RGBA8, sprite->width(),
                                                    sprite->height(), Texture2D::Filter::Linear);
        entry.texture->Upload(0, 0, sprite->width(), sprite->height(), sprite->pixels().data(),
                              sprite->width() * 4);
    }
    return textures_.insert_or_assign(spriteName, std::move(entry)).first->second.texture.get();
}

void SceneRenderer::SweepCache() {
    // An entry for a name that was not found holds an empty sprite reference, which also counts as
    // expired. It goes at each sweep, so a sprite added later is found after the next one.
    std::erase_if(textures_, [](const auto& e) { return e.second.sprite.expired(); });
    // Invalid meshes stay known, so each is reported once.
    const int64_t since = frames_ - kSweepEveryFrames;
    std::erase_if(meshes_, [since](const auto& e) {
        return e.second.owner.expired() || (e.second.gpu && e.second.drawnFrame < since);
    });
    // This must follow the mesh sweep: dropping mesh entries is what releases the last references
    // to their uploads. In the other order the dead keys would stay until the next sweep.
    std::erase_if(byContents_, [](const auto& e) { return e.second.expired(); });
}

// Rebuilds items_ for one camera, one item per drawable sub-mesh. Anything the camera's layers
// exclude, or that lacks a mesh, indices or materials, is passed over before any upload is made.
void SceneRenderer::Collect(const Camera& camera) {
    items_.clear();
    const glm::vec3 eye = camera.transform()->position();
    const glm::vec3 forward = camera.transform()->forward();
    if (const RendererRegistry* registry = Engine::Current().FindService<RendererRegistry>()) {
        for (Renderer* r : registry->renderers()) {
            auto* mr = dynamic_cast<MeshRenderer*>(r);
            if (!mr || !camera.Sees(mr->gameObject()->layer())) continue;
            const MeshFilter* filter = mr->meshFilter();
            if (!filter || !filter->sharedMesh() || filter->sharedMesh()->indices.empty()) continue;
            const auto& materials = mr->sharedMaterials();
            if (materials.empty()) continue;
            GpuMesh* gpu = MeshFor(filter->sharedMesh());
            if (!gpu) continue;
            const glm::mat4& model = mr->transform()->localToWorldMatrix();
            // A negative determinant means an odd number of flipped axes, for example scale (-1,
            // 1, 1). That reverses the winding of the triangles, so ApplyState must swap the front
            // face or culling would remove the visible side.
            const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
            // Distance along the view direction, not straight-line distance. It orders the blended
            // items.
            const float depth = glm::dot(glm::vec3(model[3]) - eye, forward);
            const bool casts = mr->castShadows();
            const float receives = mr->receiveShadows ? 1.0f : 0.0f;
            // Sub-meshes past the material list are not drawn, as in the mainstream engines.
            const int count = std::min(gpu->subMeshCount(), static_cast<int>(materials.size()));
            for (int s = 0; s < count; ++s) {
                const Material* m = materials[static_cast<size_t>(s)].get();
                if (!m || gpu->subMesh(s).indexCount == 0) continue;
                const glm::vec4 colour =
                    m->HasProperty(Material::kColor) ? m->color().ToVec4() : glm::vec4(1.0f);
                const glm::vec4 wash = m->GetColor(kAddColor).ToVec4();  // none: no wash
                // A blended item is skipped only when both its colour and its wash are invisible,
                // since a wash can show on a clear colour. Opaque items are kept whatever their
                // alpha.
                if (m->blend != BlendMode::Opaque && colour.w < kInvisibleAlpha &&
                    wash.w < kInvisibleAlpha)
                    continue;
                const bool opaque = m->blend == BlendMode::Opaque;
                const std::string& sprite = m->GetTexture(Material::kMainTexture);
                items_.push_back({gpu, s, model, colour, wash,
                                  glm::vec4(LookOf(m->look), receives, m->GetFloat(kGlossiness),
                                            m->GetFloat(kMetallic)),
                                  depth, ProgramOf(m->look), m->blend, m->doubleSided, mirrored,
                                  casts && opaque, sprite.empty() ? nullptr : TextureFor(sprite)});
            }
        }
    }
    CollectPaint(camera, eye, forward);
    // The opaque keys after castShadow put equal state side by side, because only neighbours can
    // merge into a batch. Blended items are ordered by depth alone, as correct layering matters
    // more there, so they merge only when alike items happen to be adjacent.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        const int ao = BlendOrder(a.blend), bo = BlendOrder(b.blend);
        if (ao != bo) return ao < bo;
        if (ao == 1) return a.depth > b.depth;  // back to front
        if (a.castShadow != b.castShadow) return a.castShadow > b.castShadow;
        if (a.program != b.program) return a.program < b.program;
        if (a.doubleSided != b.doubleSided) return a.doubleSided < b.doubleSided;
        if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        return a.texture < b.texture;
    });
}

// Adds one squashed sphere per visible paint mark, all sharing the drop mesh so that they batch
// well. It must run before the sort in Collect. Drops receive shadows but cast none.
void SceneRenderer::CollectPaint(const Camera& camera, const glm::vec3& eye,
                                 const glm::vec3& forward) {
    const auto* registry = Engine::Current().FindService<PaintTargetRegistry>();
    if (!registry || registry->painted().empty()) return;
    GpuMesh* drop = MeshFor(drop_);
    if (!drop) return;
    for (const PaintTarget* target : registry->painted()) {
        if (!target->isActiveAndEnabled() || !camera.Sees(target->gameObject()->layer())) continue;
        const glm::mat4& world = target->transform()->localToWorldMatrix();
        for (const PaintMark& mark : target->marks()) {
            if (mark.radius <= 0.0f || mark.color.a < kInvisibleAlpha) continue;
            const glm::vec3 at = glm::vec3(world * glm::vec4(mark.localPosition, 1.0f));
            // A drop sitting on the surface: flattened along the target's up.
            glm::mat4 model = glm::translate(glm::mat4(1.0f), at);
            // Marks keep their radius in the target's units (its largest scale).
            glm::mat3 turn(world);
            float scale = 0.0f;
            // Splits the world matrix into pure directions and its largest axis scale. With a
            // target scaled (2, 1, 2) and a mark of radius 0.5, the scale is 2 and the drop
            // measures 1 by 0.45 by 1 from its centre. The lower bound avoids dividing by zero on
            // a collapsed axis.
            for (int c = 0; c < 3; ++c) {
                const float length = glm::length(turn[c]);
                scale = std::max(scale, length);
                turn[c] /= std::max(length, 1e-6f);
            }
            const float radius = mark.radius * scale;
            model = model * glm::mat4(turn);
            model = glm::scale(model, glm::vec3(radius, radius * 0.45f, radius));
            const float depth = glm::dot(at - eye, forward);
            items_.push_back({drop, 0, model, mark.color.ToVec4(), glm::vec4(0.0f),
                              glm::vec4(LookOf(SurfaceLook::Lit), 1.0f, 0.6f, 0.0f), depth,
                              ProgramOf(SurfaceLook::Lit),
                              mark.color.a < 1.0f ? BlendMode::Transparent : BlendMode::Opaque,
                              false, false, false, nullptr});
        }
    }
}

// Fits an orthographic light view around a sphere instead of the view's corners themselves,
// because a sphere keeps its size when the camera turns. It also sets shadowTexelWorld_, which
// UseLit needs later.
glm::mat4 SceneRenderer::LightViewProjection(const Camera& camera) {
    // The bounding sphere of the view between the near plane and the shadow distance.
    const Transform& t = *camera.transform();
    const glm::vec3 eye = t.position(), f = t.forward(), up = t.up(), right = t.right();
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float aspect = camera.aspect();
    glm::vec3 corners[8];
    int n = 0;
    for (float d : {camera.nearClipPlane, shadowDistance}) {
        const float h = camera.orthographic ? camera.orthographicSize : d * tanHalf;
        const float w = h * aspect;
        for (float sy : {-1.0f, 1.0f})
            for (float sx : {-1.0f, 1.0f})
                corners[n++] = eye + f * d + up * (h * sy) + right * (w * sx);
    }
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : corners) centre += c / 8.0f;
    float radius = 0.0f;
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    // Rounding up absorbs tiny changes in the computed radius from frame to frame, which would
    // otherwise change the texel size and defeat the snapping below. A radius of 39.2 becomes 40,
    // and a 2048 map then has texels of 80 / 2048, about 0.039 units.
    radius = std::ceil(radius);
    shadowTexelWorld_ = 2.0f * radius / static_cast<float>(shadowMap_->size());

    const glm::vec3 dir = glm::normalize(lightDirection);
    // Looking straight along the up vector leaves lookAt without a sideways axis, so a nearly
    // vertical light uses z as up.
    const glm::vec3 lightUp = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Casters behind the sphere (tall props outside the view) still reach into it.
    const float back = radius + 60.0f;
    glm::mat4 view = glm::lookAt(glm::vec3(0.0f), dir, lightUp);
    // Whole texels only, so the shadow edges do not crawl as the camera moves.
    const float texel = shadowTexelWorld_;
    // The light view sits at the world origin, so the texel grid depends on the light's direction
    // and not on the camera. With a texel of 0.04, x = 1.03 is 25.75 texels and snaps to 25, which
    // is 1.00.
    glm::vec3 c = glm::vec3(view * glm::vec4(centre, 1.0f));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // The view looks down negative z, so the centre lies at distance -c.z. For radius 40 and c.z =
    // -10 the range runs from 10 - 100 = -90 to 10 + 40 = 50; a negative near value is valid in an
    // orthographic projection.
    const glm::mat4 projection = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                            -c.z - back, -c.z + radius);
    return projection * view;
}

// Points the mesh's instance inputs at the batch's first item. The draw calls count instances from
// 0, so the start has to be in the offsets: with begin = 5, instance 0 reads the data of item 5.
// The vertex array keeps the offsets of its last batch, so this must precede every draw.
void SceneRenderer::BindInstances(const Item& first, size_t begin) {
    VertexArray& vao = first.mesh->vertexArray();
    const size_t base = begin * sizeof(Instance);
    using T = VertexArray::Type;
    for (uint32_t c = 0; c < 4; ++c)
        vao.Attribute(instances_, kModel + c, 4, T::Float, sizeof(Instance),
                      base + offsetof(Instance, model) + c * sizeof(glm::vec4), 1);
    for (uint32_t c = 0; c < 3; ++c)
        vao.Attribute(instances_, kNormalRows + c, 3, T::Float, sizeof(Instance),
                      base + offsetof(Instance, normal) + c * sizeof(glm::vec3), 1);
    vao.Attribute(instances_, kColour, 4, T::Float, sizeof(Instance),
                  base + offsetof(Instance, colour), 1);
    vao.Attribute(instances_, kAddColour, 4, T::Float, sizeof(Instance),
                  base + offsetof(Instance, addColour), 1);
    vao.Attribute(instances_, kParams, 4, T::Float, sizeof(Instance),
                  base + offsetof(Instance, params), 1);
}

// Sets each state in both directions, since the previous batch may have left any of them changed.
// Blended items do not write depth, so they cannot hide other blended surfaces, but they are still
// tested against the opaque ones.
void SceneRenderer::ApplyState(const Item& item) {
    if (item.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    glFrontFace(item.mirrored ? GL_CW : GL_CCW);
    switch (item.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
}

// Makes a lit program current and, on its first use for this camera, fills in the values shared by
// all its draws. GL programs keep their uniforms, so for programs 0, 1, 0 the third call only
// switches. Use has to come before Set, which is why the early return sits after it.
void SceneRenderer::UseLit(size_t program) {
    const size_t index = program < kLitPrograms ? program : 0;
    ShaderProgram& lit = *lit_[index];
    if (litInUse_ != &lit) lit.Use();
    litInUse_ = &lit;
    litHandlesInUse_ = &litH_[index];
    if (litSet_ & (1u << index)) return;
    litSet_ |= 1u << index;
    const LitHandles& h = litH_[index];
    const LitCamera& c = litCamera_;
    lit.Set(h.viewProjection, c.viewProjection);
    lit.Set(h.lightViewProjection, c.lightViewProjection);
    lit.Set(h.shadowMap, kShadowUnit);
    lit.Set(h.shadowStrength, c.shadowStrength);
    lit.Set(h.shadowTexel, 1.0f / static_cast<float>(shadowMap_->size()));
    // Tied to the texel's size in the world, so the offset grows with coarser shadows: a texel of
    // 0.04 gives 0.16 units.
    lit.Set(h.normalOffset, shadowTexelWorld_ * 4.0f);
    lit.Set(h.toLight, -glm::normalize(lightDirection));
    lit.Set(h.light, Rgb(lightColor));
    lit.Set(h.skyAmbient, Rgb(ambientColor));
    lit.Set(h.groundAmbient, Rgb(groundAmbientColor));
    lit.Set(h.eye, c.eye);
    lit.Set(h.fogColour, c.fogColour);
    lit.Set(h.fog, c.fog);
    lit.Set(h.time, Time::time());
    lit.Set(h.specular, specular);
    lit.Set(h.rim, rim);
    lit.Set(h.mainTex, kMainTexUnit);
}

// Draws items [begin, end), which must all satisfy SameBatch, because state, texture and sub-mesh
// are taken from the first one only.
void SceneRenderer::Draw(size_t begin, size_t end) {
    const Item& first = items_[begin];
    ApplyState(first);
    if (first.texture) first.texture->Bind(kMainTexUnit);
    UseLit(first.program);
    // Set for each batch and not in UseLit, since batches of one program may differ in having a
    // texture. UseLit must run first, as it chooses the program and handles used here.
    litInUse_->Set(litHandlesInUse_->textured, first.texture ? 1.0f : 0.0f);
    BindInstances(first, begin);
    const SubMesh& s = first.mesh->subMesh(first.subMesh);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(s.indexStart * sizeof(uint32_t)),
                            static_cast<GLsizei>(end - begin));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(end - begin);
}

namespace {

// Every field that Draw takes from a batch's first item has to be compared here. Colour, wash,
// params and model are left out because they vary per instance.
bool SameBatch(const auto& a, const auto& b) {
    return a.mesh == b.mesh && a.subMesh == b.subMesh && a.program == b.program &&
           a.blend == b.blend && a.doubleSided == b.doubleSided && a.mirrored == b.mirrored &&
           a.castShadow == b.castShadow && a.texture == b.texture;
}

}  // namespace

// Renders the leading casters into the shadow map. It needs the instance buffer filled and leaves
// the shadow map's framebuffer and its own GL state behind, which the caller resets.
void SceneRenderer::DrawShadows(const glm::mat4& lightViewProjection) {
    shadowMap_->BeginWrite();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Thin parts (leaves, slices) are one-sided in places: both faces cast.
    glDisable(GL_CULL_FACE);
    // Pushes the stored depths slightly away from the light, more on steep slopes, so that lit
    // surfaces do not shadow themselves. It is switched off at the end, or the lit draws would be
    // shifted too.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    depth_->Use();
    depth_->Set(depthLightViewProjection_, lightViewProjection);
    // Casters sort first among the opaque draws.
    for (size_t begin = 0; begin < items_.size() && items_[begin].castShadow;) {
        size_t end = begin + 1;
        while (end < items_.size() && SameBatch(items_[begin], items_[end])) ++end;
        const Item& first = items_[begin];
        BindInstances(first, begin);
        const SubMesh& s = first.mesh->subMesh(first.subMesh);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(s.indexStart * sizeof(uint32_t)),
                                static_cast<GLsizei>(end - begin));
        ++stats_.shadowDrawCalls;
        begin = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Paints the background before any model, with no depth test or writes, so that everything drawn
// afterwards covers it. The viewport alone limits it to the camera's rectangle. RenderCamera turns
// the depth test back on.
void SceneRenderer::DrawSky(const glm::mat4& viewProjection) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_->Use();
    sky_->Set(skyInverse_, glm::inverse(viewProjection));
    sky_->Set(skyZenith_, Rgb(skyZenith));
    sky_->Set(skyHorizon_, Rgb(skyHorizon));
    sky_->Set(skyToLight_, -glm::normalize(lightDirection));
    skyArray_.Bind();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.skyDrawCalls;
    glDepthMask(GL_TRUE);
}

namespace {

// An overlay camera draws after the main one and keeps the colours beneath it. With main at depth
// 0, a camera at depth 1 that clears only depth is an overlay; at depth -1 it is not. Without a
// main camera there are no overlays.
bool IsOverlay(const Camera& camera, const Camera* main) {
    const bool clearsColour = camera.clearFlags == CameraClearFlags::Skybox ||
                              camera.clearFlags == CameraClearFlags::SolidColor;
    return &camera != main && !clearsColour && main && camera.depth > main->depth;
}

}  // namespace

void SceneRenderer::Render(glm::ivec2 pixels, Cameras which) {
    // Per-call counters restart, while the upload total and the cache size carry over.
    stats_ = Stats{0, 0, 0, 0, 0, stats_.meshUploads, stats_.cachedMeshes};
    GLint target = 0;
    // The caller may have bound an offscreen target. It is remembered here because the shadow pass
    // binds another framebuffer.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    // An overlay pass does not advance the frame count, so a frame drawn as a world pass and an
    // overlay pass counts once. Sweeping comes before any camera collects, since items hold raw
    // pointers into the caches.
    if (which != Cameras::Overlay && ++frames_ % kSweepEveryFrames == 0) SweepCache();

    const Camera* main = Camera::main();
    cameras_.clear();
    if (const auto* system = Engine::Current().FindService<CameraSystem>()) {
        for (const Camera* c : system->cameras()) {
            if (!c->isActiveAndEnabled()) continue;
            const bool overlay = IsOverlay(*c, main);
            if (which == Cameras::All || overlay == (which == Cameras::Overlay))
                cameras_.push_back(c);
        }
    }
    // Stable by hand (std::stable_sort may allocate): the enable order breaks ties.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);

    // Clears the whole output, as the cameras' rectangles may not cover it. An overlay pass skips
    // this to keep the picture already there. Scissor and depth mask are set first because both
    // restrict what glClear touches.
    if (which != Cameras::Overlay) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, pixels.x, pixels.y);
        glDepthMask(GL_TRUE);
        glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const Camera* c : cameras_) RenderCamera(*c, c == main, pixels, target);
    // The whole output again for what follows (the UI, a screenshot of the viewport).
    glViewport(0, 0, pixels.x, pixels.y);
    stats_.cachedMeshes = static_cast<int>(meshes_.size());
}

void SceneRenderer::RenderCamera(const Camera& camera, bool world, glm::ivec2 pixels, int target) {
    ++stats_.cameras;
    Collect(camera);

    glm::mat4 lightViewProjection(1.0f);
    // Checking the first item is enough, because the sort puts casters at the front.
    const bool shadowed = world && shadows && !items_.empty() && items_.front().castShadow;
    if (!items_.empty()) {
        instanceData_.resize(items_.size());
        for (size_t i = 0; i < items_.size(); ++i) {
            const Item& item = items_[i];
            Instance& in = instanceData_[i];
            in.model = item.model;
            // The inverse transpose keeps normals perpendicular under uneven scale: a model scaled
            // (2, 1, 1) scales its normals by (0.5, 1, 1).
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
            for (int c = 0; c < 3; ++c) in.normal[c] = normal[c];
            in.colour = item.colour;
            in.addColour = item.addColour;
            in.params = item.params;
        }
        // One upload serves both the shadow and the lit pass, so items_ must not be reordered from
        // here on.
        instances_.Upload(instanceData_.data(), instanceData_.size() * sizeof(Instance));
    }
    if (shadowed) {
        lightViewProjection = LightViewProjection(camera);
        DrawShadows(lightViewProjection);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    }

    // The camera's rectangle, in whole pixels, clipped to the output.
    const glm::vec4 r = glm::clamp(camera.rect, glm::vec4(0.0f), glm::vec4(1.0f));
    // Both edges are rounded, not the width, so neighbouring cameras meet exactly. At 1281 pixels
    // wide, a left half ends at 640.5, rounded to 641, and the right half starts at 641.
    const int x0 = static_cast<int>(std::lround(r.x * static_cast<float>(pixels.x)));
    const int y0 = static_cast<int>(std::lround(r.y * static_cast<float>(pixels.y)));
    const int x1 =
        static_cast<int>(std::lround(std::min(r.x + r.z, 1.0f) * static_cast<float>(pixels.x)));
    const int y1 =
        static_cast<int>(std::lround(std::min(r.y + r.w, 1.0f) * static_cast<float>(pixels.y)));
    if (x1 <= x0 || y1 <= y0) return;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    // A viewport does not limit glClear, but the scissor does, so the camera clears only its own
    // rectangle.
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    bool sky = false;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            sky = drawSky;
            break;
        case CameraClearFlags::SolidColor: {
            const Color& b = camera.backgroundColor;
            glClearColor(b.r, b.g, b.b, b.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            // Keeps the colours but forgets the depths, so this camera's models appear over what
            // earlier cameras drew.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    glDisable(GL_SCISSOR_TEST);
    if (sky) DrawSky(viewProjection);
    // Comes after the clear and the sky, so a camera that sees no models still shows its
    // background.
    if (items_.empty()) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    shadowMap_->BindTexture(kShadowUnit);
    litCamera_.viewProjection = viewProjection;
    litCamera_.lightViewProjection = lightViewProjection;
    // Without a shadow pass the light matrix is still the identity, so the strength is zero to
    // keep the map from counting.
    litCamera_.shadowStrength = shadowed ? shadowStrength : 0.0f;
    litCamera_.eye = camera.transform()->position();
    litCamera_.fogColour = Rgb(drawSky ? skyHorizon : clearColor);
    // Fog is the world's distance; a panel's camera stands far off its models.
    litCamera_.fog = world ? glm::vec2(fogStart, std::max(fogEnd, fogStart + 1.0f))
                           : glm::vec2(kNoFog, kNoFog * 2.0f);
    // The programs still hold the previous camera's values, and the depth or sky program may be
    // current. Resetting both fields makes UseLit bind and fill each program again.
    litSet_ = 0;
    litInUse_ = nullptr;
    for (size_t begin = 0; begin < items_.size();) {
        size_t end = begin + 1;
        while (end < items_.size() && SameBatch(items_[begin], items_[end])) ++end;
        Draw(begin, end);
        begin = end;
    }
    glBindVertexArray(0);
    // The last batch may have been a blended one, which turns depth writes off. Left that way, the
    // next depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace sw
