#pragma once

#include <cstddef>
#include <cstdint>

namespace sw {

class GpuBuffer;

// A GL vertex array object: which buffers feed which vertex inputs.
class VertexArray {
public:
    enum class Type { Float, UnsignedByteNormalized };

    VertexArray();
    ~VertexArray();
    VertexArray(const VertexArray&) = delete;
    VertexArray& operator=(const VertexArray&) = delete;

    void Bind() const;
    // Binds this array and feeds input `location` from `buffer`. A divisor of 1 makes it a
    // per-instance input.
    void Attribute(const GpuBuffer& buffer, uint32_t location, int components, Type type,
                   size_t stride, size_t offset, uint32_t divisor = 0);
    // Binds this array and records `indices` as its index buffer.
    void SetIndexBuffer(const GpuBuffer& indices);

private:
    uint32_t vao_ = 0;
};

}  // namespace sw
