/*
 * Turns a CPU mesh into static GL buffers and a vertex array that records how to read them. Upload
 * checks the mesh, packs its separate arrays into one record per vertex, uploads, describes the
 * attributes and copies the sub-mesh ranges. It makes GL calls throughout, so a context must be
 * current.
 */
#include "engine/sdl/GpuMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sw {

namespace {

// Stride and attribute offsets come from this struct, but component counts and types are spelled
// out in Upload, so change both together.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    uint8_t colour[4];
};

// Clamping first keeps out-of-range colours from wrapping in the byte; 0.5 becomes 127.5 and
// rounds to 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

GpuMesh::GpuMesh()
    : vertices_(GpuBuffer::Kind::Vertex, GpuBuffer::Usage::Static),
      indices_(GpuBuffer::Kind::Index, GpuBuffer::Usage::Static) {}

std::unique_ptr<GpuMesh> GpuMesh::Upload(const Mesh& mesh, std::string& error) {
    // Must come before packing, which indexes the other arrays by the vertex count.
    if (!mesh.Validate(error)) return nullptr;
    std::vector<Vertex> vertices(mesh.vertexCount());
    const bool coloured = !mesh.colors.empty();
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        v.position = mesh.positions[i];
        v.normal = mesh.normals[i];
        v.uv = mesh.uvs[i];
        const Color c = coloured ? mesh.colors[i] : Color::White();
        v.colour[0] = ToByte(c.r);
        v.colour[1] = ToByte(c.g);
        v.colour[2] = ToByte(c.b);
        v.colour[3] = ToByte(c.a);
    }
    std::unique_ptr<GpuMesh> gpu(new GpuMesh());
    gpu->vertexCount_ = vertices.size();
    // Index uploads bind GL_ELEMENT_ARRAY_BUFFER, which belongs to the bound vertex array:
    // bind ours so no other mesh's array is changed.
    gpu->vao_.Bind();
    gpu->vertices_.Upload(vertices.data(), vertices.size() * sizeof(Vertex));
    gpu->indices_.Upload(mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t));
    VertexArray& vao = gpu->vao_;
    using T = VertexArray::Type;
    vao.Attribute(gpu->vertices_, kPosition, 3, T::Float, sizeof(Vertex),
                  offsetof(Vertex, position));
    vao.Attribute(gpu->vertices_, kNormal, 3, T::Float, sizeof(Vertex), offsetof(Vertex, normal));
    vao.Attribute(gpu->vertices_, kUv, 2, T::Float, sizeof(Vertex), offsetof(Vertex, uv));
    vao.Attribute(gpu->vertices_, kColour, 4, T::UnsignedByteNormalized, sizeof(Vertex),
                  offsetof(Vertex, colour));
    vao.SetIndexBuffer(gpu->indices_);
    const auto indexCount = static_cast<uint32_t>(mesh.indices.size());
    for (int i = 0; i < mesh.subMeshCount(); ++i) {
        SubMesh s = mesh.GetSubMesh(i);
        // Clamping the start first keeps the unsigned subtraction below from wrapping. With 300
        // indices, start 290 and count 20 become 290 and 10, while start 400 becomes an empty
        // range at 300.
        s.indexStart = std::min(s.indexStart, indexCount);
        s.indexCount = std::min(s.indexCount, indexCount - s.indexStart);
        gpu->subMeshes_.push_back(s);
    }
    return gpu;
}

}  // namespace sw
