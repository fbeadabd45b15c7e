#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sw {

class Texture2D;

// An offscreen framebuffer: an RGBA colour texture and a depth-stencil buffer.
class RenderTarget {
public:
    // Null with the reason when the driver refuses the framebuffer.
    static std::unique_ptr<RenderTarget> Create(int width, int height, std::string& error);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    glm::ivec2 size() const { return size_; }
    const Texture2D& colour() const { return *colour_; }

    // Draws go here from now on; the viewport covers the target.
    void Bind() const;
    // Back to the window's framebuffer with a viewport of the given size.
    static void BindDefault(glm::ivec2 size);
    // RGBA rows of the bound read framebuffer, bottom row first.
    static void ReadPixels(glm::ivec2 origin, glm::ivec2 size, std::vector<uint8_t>& rgba);

private:
    RenderTarget() = default;

    glm::ivec2 size_{0};
    uint32_t framebuffer_ = 0;
    uint32_t depth_ = 0;
    std::unique_ptr<Texture2D> colour_;
};

}  // namespace sw
