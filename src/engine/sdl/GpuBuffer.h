#pragma once

#include <cstddef>
#include <cstdint>

namespace sw {

// One GL buffer object (vertices or indices). Uploads grow the storage geometrically and
// never shrink it, so buffers refilled every frame stop reallocating once warm. An index
// buffer binds to the vertex array bound at the time: bind the right one (or none) first.
class GpuBuffer {
public:
    enum class Kind { Vertex, Index };
    enum class Usage { Static, Stream };

    GpuBuffer(Kind kind, Usage usage);
    ~GpuBuffer();
    GpuBuffer(const GpuBuffer&) = delete;
    GpuBuffer& operator=(const GpuBuffer&) = delete;

    uint32_t id() const { return buffer_; }
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }

    // Binds the buffer and replaces its contents.
    void Upload(const void* data, size_t bytes);
    void Bind() const;

private:
    Kind kind_;
    Usage usage_;
    uint32_t buffer_ = 0;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace sw
