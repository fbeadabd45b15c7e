/*
 * Owns one GL texture and keeps the GpuObjects totals for count, bytes and uploads in step with
 * it. The constructor creates and configures the texture, then calls Resize to give it storage;
 * Upload fills part of that storage. Resize, Upload and Bind leave the texture bound on the active
 * unit.
 */
#include "engine/sdl/Texture2D.h"

#include <epoxy/gl.h>

#include "engine/sdl/GpuObjects.h"

namespace sw {

namespace {
GLenum InternalFormat(Texture2D::Format f) {
    return f == Texture2D::Format::R8 ? GL_R8 : GL_RGBA8;
}
GLenum PixelFormat(Texture2D::Format f) {
    return f == Texture2D::Format::R8 ? GL_RED : GL_RGBA;
}
int BytesPerTexel(Texture2D::Format f) {
    return f == Texture2D::Format::R8 ? 1 : 4;
}
// Widened before multiplying: a 32768 by 32768 RGBA8 texture is 4294967296 bytes, too many for an
// int.
int64_t Bytes(Texture2D::Format f, glm::ivec2 size) {
    return static_cast<int64_t>(size.x) * size.y * BytesPerTexel(f);
}
}  // namespace

Texture2D::Texture2D(Format format, int width, int height, Filter filter) : format_(format) {
    glGenTextures(1, &texture_);
    GpuObjects::AddTexture(1);
    glBindTexture(GL_TEXTURE_2D, texture_);
    const GLint f = filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Resize(width, height);
}

Texture2D::~Texture2D() {
    if (texture_) glDeleteTextures(1, &texture_);
    GpuObjects::AddTexture(-1);
    GpuObjects::AddTextureBytes(-Bytes(format_, size_));
}

void Texture2D::Resize(int width, int height) {
    // Must come before size_ changes, as only the difference is counted: R8 from 256 to 512 square
    // adds 196608.
    GpuObjects::AddTextureBytes(Bytes(format_, {width, height}) - Bytes(format_, size_));
    size_ = {width, height};
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(InternalFormat(format_)), width, height, 0,
                 PixelFormat(format_), GL_UNSIGNED_BYTE, nullptr);
}

void Texture2D::Upload(int x, int y, int width, int height, const uint8_t* texels, int rowStride) {
    if (width <= 0 || height <= 0) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL counts the row length in texels, so a stride of 64 bytes in RGBA8 becomes 16.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowStride / BytesPerTexel(format_));
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, PixelFormat(format_), GL_UNSIGNED_BYTE,
                    texels);
    // Unpack settings belong to the whole context, so GL's defaults are put back for other
    // uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    GpuObjects::AddUploaded(static_cast<int64_t>(width) * height * BytesPerTexel(format_));
}

void Texture2D::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace sw
