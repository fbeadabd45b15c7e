/*
 * Appends each placed mesh to one output in two passes: the first counts sizes and looks for
 * colours, the second transforms vertices and rebases indices. Missing normals, uvs and colours
 * are filled with defaults so the output arrays stay parallel. Bounds are computed last, from the
 * transformed positions.
 */
#include "engine/render/MeshCombiner.h"

#include <algorithm>

namespace sw {

Mesh MeshCombiner::Combine(const std::vector<CombineInstance>& parts, bool mergeSubMeshes) {
    Mesh out;
    size_t vertices = 0, indices = 0;
    bool anyColours = false;
    for (const CombineInstance& p : parts) {
        if (!p.mesh) continue;
        vertices += p.mesh->vertexCount();
        indices += p.mesh->indices.size();
        // One coloured input is enough to give the output colours; vertices without their own
        // become white.
        anyColours = anyColours || !p.mesh->colors.empty();
    }
    out.positions.reserve(vertices);
    out.normals.reserve(vertices);
    out.uvs.reserve(vertices);
    if (anyColours) out.colors.reserve(vertices);
    out.indices.reserve(indices);

    for (const CombineInstance& p : parts) {
        if (!p.mesh) continue;
        const Mesh& m = *p.mesh;
        const glm::mat3 linear(p.transform);
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // halves a normal's x before it is normalised again.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        const bool mirrored = glm::determinant(linear) < 0.0f;
        // The offset for this part's indices. If 24 vertices are already in the output, local
        // index 5 becomes 29.
        const uint32_t base = static_cast<uint32_t>(out.positions.size());
        const size_t n = m.vertexCount();
        for (size_t i = 0; i < n; ++i) {
            out.positions.push_back(glm::vec3(p.transform * glm::vec4(m.positions[i], 1.0f)));
            const glm::vec3 normal = i < m.normals.size() ? m.normals[i] : glm::vec3(0, 1, 0);
            const glm::vec3 t = normalMatrix * normal;
            const float len = glm::length(t);
            out.normals.push_back(len > 0.0f ? t / len : glm::vec3(0, 1, 0));
            out.uvs.push_back(i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.0f));
            if (anyColours)
                out.colors.push_back(i < m.colors.size() ? m.colors[i] : Color::White());
        }
        for (int s = 0; s < m.subMeshCount(); ++s) {
            const SubMesh sub = m.GetSubMesh(s);
            const uint32_t start = static_cast<uint32_t>(out.indices.size());
            // A malformed input (bad range or index) loses those triangles, nothing more.
            const size_t end =
                std::min(static_cast<size_t>(sub.indexStart) + sub.indexCount, m.indices.size());
            for (size_t k = sub.indexStart; k + 2 < end; k += 3) {
                const uint32_t a = m.indices[k], b = m.indices[k + 1], c = m.indices[k + 2];
                if (a >= n || b >= n || c >= n) continue;
                out.indices.push_back(base + a);
                // A mirroring transform flips the winding, so swapping b and c turns the face
                // outward again.
                out.indices.push_back(base + (mirrored ? c : b));
                out.indices.push_back(base + (mirrored ? b : c));
            }
            // The count is what was really appended, so skipped triangles leave no gap. An empty
            // range is still recorded, which keeps sub-mesh numbers in step with the inputs. When
            // merging, the list stays empty, which Mesh treats as one sub-mesh.
            if (!mergeSubMeshes)
                out.subMeshes.push_back({start, static_cast<uint32_t>(out.indices.size()) - start});
        }
    }
    out.RecalculateBounds();
    return out;
}

}  // namespace sw
