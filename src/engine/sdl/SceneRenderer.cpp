#include "engine/sdl/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RendererRegistry.h"

namespace sw {

namespace {

constexpr const char* kAddColor = "_ADDColor";
// Freed meshes give their buffers back this often.
constexpr int64_t kSweepEveryFrames = 120;

// Per-instance inputs follow the mesh's own (0-3).
constexpr uint32_t kModel = 4;       // 4 columns: 4-7
constexpr uint32_t kNormalRows = 8;  // 3 columns: 8-10
constexpr uint32_t kColour = 11;
constexpr uint32_t kAddColour = 12;

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 a_colour;
layout(location = 4) in mat4 i_model;
layout(location = 8) in mat3 i_normal;
layout(location = 11) in vec4 i_colour;
layout(location = 12) in vec4 i_addColour;
uniform mat4 u_viewProjection;
out vec3 v_normal;
out vec4 v_colour;
out vec4 v_addColour;
void main() {
    gl_Position = u_viewProjection * (i_model * vec4(a_position, 1.0));
    v_normal = i_normal * a_normal;
    v_colour = a_colour * i_colour;
    v_addColour = i_addColour;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 v_normal;
in vec4 v_colour;
in vec4 v_addColour;
uniform vec3 u_toLight;
uniform vec3 u_light;
uniform vec3 u_ambient;
out vec4 o_colour;
void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 lit = v_colour.rgb * (u_ambient + u_light * max(dot(n, u_toLight), 0.0));
    o_colour = vec4(mix(lit, v_addColour.rgb, clamp(v_addColour.a, 0.0, 1.0)), v_colour.a);
}
)";

glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

int BlendOrder(BlendMode b) {
    return b == BlendMode::Opaque ? 0 : 1;
}

}  // namespace

std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error) {
    std::unique_ptr<SceneRenderer> r(new SceneRenderer());
    r->lit_ = ShaderProgram::Create("Lit", kLitVertex, kLitFragment, error);
    if (!r->lit_) return nullptr;
    r->viewProjection_ = r->lit_->Find("u_viewProjection");
    r->toLight_ = r->lit_->Find("u_toLight");
    r->light_ = r->lit_->Find("u_light");
    r->ambient_ = r->lit_->Find("u_ambient");
    return r;
}

SceneRenderer::~SceneRenderer() = default;

GpuMesh* SceneRenderer::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end() && !it->second.owner.expired()) return it->second.gpu.get();
    CachedMesh entry;
    entry.owner = mesh;
    std::string error;
    entry.gpu = GpuMesh::Upload(*mesh, error);
    if (entry.gpu)
        ++stats_.meshUploads;
    else
        Log::Error("Renderer: mesh \"" + mesh->name + "\" not drawn: " + error);
    GpuMesh* gpu = entry.gpu.get();
    meshes_.insert_or_assign(mesh.get(), std::move(entry));
    return gpu;
}

void SceneRenderer::SweepCache() {
    std::erase_if(meshes_, [](const auto& e) { return e.second.owner.expired(); });
}

void SceneRenderer::Collect(const Camera& camera) {
    items_.clear();
    const RendererRegistry* registry = Engine::Current().FindService<RendererRegistry>();
    if (!registry) return;
    const glm::vec3 eye = camera.transform()->position();
    const glm::vec3 forward = camera.transform()->forward();
    for (Renderer* r : registry->renderers()) {
        auto* mr = dynamic_cast<MeshRenderer*>(r);
        if (!mr) continue;
        const MeshFilter* filter = mr->meshFilter();
        if (!filter || !filter->sharedMesh() || filter->sharedMesh()->indices.empty()) continue;
        GpuMesh* gpu = MeshFor(filter->sharedMesh());
        const auto& materials = mr->sharedMaterials();
        if (!gpu || materials.empty()) continue;
        const glm::mat4& model = mr->transform()->localToWorldMatrix();
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        const float depth = glm::dot(glm::vec3(model[3]) - eye, forward);
        // Sub-meshes past the material list are not drawn, as in the mainstream engines.
        const int count = std::min(gpu->subMeshCount(), static_cast<int>(materials.size()));
        for (int s = 0; s < count; ++s) {
            const Material* m = materials[static_cast<size_t>(s)].get();
            if (!m || gpu->subMesh(s).indexCount == 0) continue;
            items_.push_back({gpu, s, m, model, depth, m->blend, m->doubleSided, mirrored});
        }
    }
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        const int ao = BlendOrder(a.blend), bo = BlendOrder(b.blend);
        if (ao != bo) return ao < bo;
        if (ao == 1) return a.depth > b.depth;  // back to front
        if (a.doubleSided != b.doubleSided) return a.doubleSided < b.doubleSided;
        if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.subMesh < b.subMesh;
    });
}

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

void SceneRenderer::Draw(size_t begin, size_t end) {
    const Item& first = items_[begin];
    ApplyState(first);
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
    const SubMesh& s = first.mesh->subMesh(first.subMesh);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(s.indexStart * sizeof(uint32_t)),
                            static_cast<GLsizei>(end - begin));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(end - begin);
}

void SceneRenderer::Render(glm::ivec2 pixels) {
    stats_.drawCalls = 0;
    stats_.instances = 0;
    glViewport(0, 0, pixels.x, pixels.y);
    glDepthMask(GL_TRUE);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (++frames_ % kSweepEveryFrames == 0) SweepCache();
    const Camera* camera = Camera::main();
    if (camera) Collect(*camera);
    stats_.cachedMeshes = static_cast<int>(meshes_.size());
    if (!camera || items_.empty()) return;

    instanceData_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        Instance& in = instanceData_[i];
        in.model = item.model;
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        for (int c = 0; c < 3; ++c) in.normal[c] = normal[c];
        const Material& m = *item.material;
        in.colour = m.HasProperty(Material::kColor) ? m.color().ToVec4() : glm::vec4(1.0f);
        in.addColour = m.GetColor(kAddColor).ToVec4();  // none: no wash
    }
    instances_.Upload(instanceData_.data(), instanceData_.size() * sizeof(Instance));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    lit_->Use();
    lit_->Set(viewProjection_, camera->projectionMatrix() * camera->worldToCameraMatrix());
    lit_->Set(toLight_, -glm::normalize(lightDirection));
    lit_->Set(light_, Rgb(lightColor));
    lit_->Set(ambient_, Rgb(ambientColor));
    const auto same = [](const Item& a, const Item& b) {
        return a.mesh == b.mesh && a.subMesh == b.subMesh && a.blend == b.blend &&
               a.doubleSided == b.doubleSided && a.mirrored == b.mirrored;
    };
    for (size_t begin = 0; begin < items_.size();) {
        size_t end = begin + 1;
        while (end < items_.size() && same(items_[begin], items_[end])) ++end;
        Draw(begin, end);
        begin = end;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace sw
