/*
 * Owns one GL vertex array object, counted in GpuObjects, and records buffer bindings in it,
 * leaving it bound after each setup call.
 */
#include "engine/sdl/VertexArray.h"

#include <epoxy/gl.h>

#include "engine/sdl/GpuBuffer.h"
#include "engine/sdl/GpuObjects.h"

namespace sw {

VertexArray::VertexArray() {
    glGenVertexArrays(1, &vao_);
    GpuObjects::AddVertexArray(1);
}

VertexArray::~VertexArray() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    GpuObjects::AddVertexArray(-1);
}

void VertexArray::Bind() const {
    glBindVertexArray(vao_);
}

void VertexArray::Attribute(const GpuBuffer& buffer, uint32_t location, int components, Type type,
                            size_t stride, size_t offset, uint32_t divisor) {
    glBindVertexArray(vao_);
    // glVertexAttribPointer captures whichever vertex buffer is bound when it is called, so this
    // must come first.
    buffer.Bind();
    glEnableVertexAttribArray(location);
    const bool normalized = type == Type::UnsignedByteNormalized;
    glVertexAttribPointer(location, components, normalized ? GL_UNSIGNED_BYTE : GL_FLOAT,
                          normalized ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, divisor);
}

void VertexArray::SetIndexBuffer(const GpuBuffer& indices) {
    // The index buffer binding is stored in the bound array, so binding the buffer first would
    // change another array.
    glBindVertexArray(vao_);
    indices.Bind();
}

}  // namespace sw
