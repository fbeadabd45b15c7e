/*
 * Owns a square depth texture and the framebuffer that renders into it. Create builds both and
 * puts the caller's framebuffer binding back; each frame BeginWrite precedes the caster draws, and
 * BindTexture then offers the result to a shader. The texture is also entered in the GpuObjects
 * totals, which the destructor balances.
 */
#include "engine/sdl/ShadowMap.h"

#include <epoxy/gl.h>

#include "engine/sdl/GpuObjects.h"

namespace sw {

namespace {

// The light's depth range is a few hundred units at most: 16 bits resolve it finer than the
// normal offset and the polygon offset push, at half the memory (and clearing) of 24 bits,
// which drivers store in 4 bytes.
constexpr int64_t kBytesPerTexel = 2;

}  // namespace

std::unique_ptr<ShadowMap> ShadowMap::Create(int size, std::string& error) {
    std::unique_ptr<ShadowMap> map(new ShadowMap());
    map->size_ = size;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenTextures(1, &map->texture_);
    GpuObjects::AddTexture(1);
    // The 64-bit constant comes first, so the product cannot overflow int: a size of 2048 gives
    // 8,388,608 bytes.
    GpuObjects::AddTextureBytes(kBytesPerTexel * size * size);
    glBindTexture(GL_TEXTURE_2D, map->texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a sampler2DShadow lookup return the outcome of "reference <= stored depth", 1 for lit,
    // instead of the depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &map->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, map->framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map->texture_, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are both switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // Checked after the old binding is restored; on failure the map's destructor frees both
    // objects and reverses the totals.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "Shadow map: depth framebuffer incomplete (status " + std::to_string(status) + ")";
        return nullptr;
    }
    return map;
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
    GpuObjects::AddTexture(-1);
    GpuObjects::AddTextureBytes(-kBytesPerTexel * size_ * size_);
}

// Leaves its framebuffer and viewport set, so the caller must restore its own afterwards.
void ShadowMap::BeginWrite() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    // glClear obeys the depth mask, so with writes off the old depths would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BindTexture(int unit) const {
    // The chosen unit stays active after the call.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace sw
