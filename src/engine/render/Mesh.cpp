/*
 * Derives bounds and normals from a mesh's raw arrays and checks that those arrays agree. The
 * arrays are public and nothing is updated automatically, so code that edits positions or indices
 * calls the Recalculate methods afterwards. Validate reports the first broken rule it meets, while
 * RecalculateNormals tolerates bad indices by skipping their triangles.
 */
#include "engine/render/Mesh.h"

#include <limits>

#include "engine/render/MeshCombiner.h"

namespace sw {

// With no explicit sub-meshes, index 0 covers the whole index list, matching subMeshCount()
// returning 1. Any other index outside the list gives an empty range.
SubMesh Mesh::GetSubMesh(int index) const {
    if (subMeshes.empty())
        return index == 0 ? SubMesh{0, static_cast<uint32_t>(indices.size())} : SubMesh{};
    if (index < 0 || index >= static_cast<int>(subMeshes.size())) return {};
    return subMeshes[static_cast<size_t>(index)];
}

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    subMeshes.clear();
    bounds = {};
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    // Starting from inverted limits lets the first vertex set both corners. For x values -1 and 3
    // the result has centre 1 and extent 2.
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    // With a = (0,0,0), b = (1,0,0) and c = (0,1,0) the sum gains (0,0,-1), so the triangle faces
    // a viewer on the -Z side. One or two leftover indices at the end are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Outward for our winding; unnormalised, which weights triangles by area.
        const glm::vec3 n = glm::cross(positions[c] - positions[a], positions[b] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        // A vertex with no triangles, or whose normals cancel out, points up instead of dividing
        // by zero.
        n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    }
}

bool Mesh::Validate(std::string& error) const {
    const size_t n = positions.size();
    if (normals.size() != n || uvs.size() != n) {
        error = "mesh \"" + name + "\": normals and uvs need one entry per position";
        return false;
    }
    if (!colors.empty() && colors.size() != n) {
        error = "mesh \"" + name + "\": colours need one entry per position, or none";
        return false;
    }
    if (indices.size() % 3 != 0) {
        error = "mesh \"" + name + "\": the index count is not a multiple of 3";
        return false;
    }
    for (uint32_t i : indices) {
        if (i >= n) {
            error = "mesh \"" + name + "\": index " + std::to_string(i) + " is out of range";
            return false;
        }
    }
    // The start is widened to size_t before adding, so with a 64-bit size_t a huge start cannot
    // wrap round and pass the range check.
    for (const SubMesh& s : subMeshes) {
        if (s.indexCount % 3 != 0 ||
            static_cast<size_t>(s.indexStart) + s.indexCount > indices.size()) {
            error = "mesh \"" + name + "\": a sub-mesh lies outside the index list";
            return false;
        }
    }
    return true;
}

Mesh Mesh::Combine(const std::vector<CombineInstance>& parts, bool mergeSubMeshes) {
    return MeshCombiner::Combine(parts, mergeSubMeshes);
}

}  // namespace sw
