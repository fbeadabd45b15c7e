/*
 * Owns one GL buffer object and reports its existence, storage and uploads to GpuObjects. Each
 * Upload picks a capacity, allocates storage of that size and copies the data into its start.
 * Construction, upload and destruction all call GL, so they need a current context.
 */
#include "engine/sdl/GpuBuffer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/sdl/GpuObjects.h"

namespace sw {

namespace {
GLenum Target(GpuBuffer::Kind kind) {
    return kind == GpuBuffer::Kind::Vertex ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER;
}
}  // namespace

GpuBuffer::GpuBuffer(Kind kind, Usage usage) : kind_(kind), usage_(usage) {
    glGenBuffers(1, &buffer_);
    GpuObjects::AddBuffer(1);
}

GpuBuffer::~GpuBuffer() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    GpuObjects::AddBuffer(-1);
    GpuObjects::AddBufferBytes(-static_cast<int64_t>(capacity_));
}

void GpuBuffer::Bind() const {
    glBindBuffer(Target(kind_), buffer_);
}

void GpuBuffer::Upload(const void* data, size_t bytes) {
    const GLenum target = Target(kind_);
    const GLenum usage = usage_ == Usage::Static ? GL_STATIC_DRAW : GL_STREAM_DRAW;
    glBindBuffer(target, buffer_);
    const size_t previous = capacity_;
    // Static storage fits the data exactly. Streamed storage at least doubles when it must grow:
    // from 1000 bytes, an upload of 1200 gives 2000, and one of 5000 gives 5000.
    if (usage_ == Usage::Static)
        capacity_ = bytes;
    else if (bytes > capacity_)
        capacity_ = std::max(bytes, capacity_ * 2);
    // Fresh storage each time: a streamed buffer orphans the old one, so the driver need
    // not wait for draws still reading it.
    glBufferData(target, static_cast<GLsizeiptr>(capacity_), nullptr, usage);
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    size_ = bytes;
    // Only the change is added, so the destructor's subtraction of capacity_ brings this buffer's
    // share back to zero.
    GpuObjects::AddBufferBytes(static_cast<int64_t>(capacity_) - static_cast<int64_t>(previous));
    GpuObjects::AddUploaded(static_cast<int64_t>(bytes));
}

}  // namespace sw
