/*
 * Creates a framebuffer that can be drawn into away from the window, and switches drawing between
 * it and the window. Create either returns a complete target or cleans up and reports why not.
 * Binding sets framebuffer and viewport together, so a draw never keeps the viewport of the
 * previous target.
 */
#include "engine/sdl/RenderTarget.h"

#include <epoxy/gl.h>

#include "engine/sdl/Texture2D.h"

namespace sw {

std::unique_ptr<RenderTarget> RenderTarget::Create(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error =
            "RenderTarget: invalid size " + std::to_string(width) + "x" + std::to_string(height);
        return nullptr;
    }
    // Owned from the start, so the incomplete-framebuffer return below frees whatever was made.
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    t->size_ = {width, height};
    t->colour_ = std::make_unique<Texture2D>(Texture2D::Format::RGBA8, width, height,
                                             Texture2D::Filter::Linear);
    glGenRenderbuffers(1, &t->depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, t->depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &t->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->colour_->id(),
                           0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t->depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Done before the status is judged, so success and failure both leave framebuffer 0 bound,
    // whatever was bound earlier.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "RenderTarget: framebuffer incomplete (status " + std::to_string(status) + ")";
        return nullptr;
    }
    return t;
}

// Runs before colour_ is destroyed, so the framebuffer goes before its texture.
RenderTarget::~RenderTarget() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_.x, size_.y);
}

void RenderTarget::BindDefault(glm::ivec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
}

void RenderTarget::ReadPixels(glm::ivec2 origin, glm::ivec2 size, std::vector<uint8_t>& rgba) {
    // Four bytes per pixel: a 3x2 read gives 24 bytes. Neither size may be negative.
    rgba.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(origin.x, origin.y, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Puts back GL's default alignment.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

}  // namespace sw
