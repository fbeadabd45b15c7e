/*
 * Reads the current GL viewport back as RGBA bytes and writes them as a PNG; SavePng only fetches
 * the pixels and leaves the size check, the row flip and the file to WritePng.
 */
#include "engine/sdl/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/sdl/RenderTarget.h"

namespace sw {

bool Screenshot::SavePng(const std::string& path) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) {
        Log::Error("Screenshot: nothing to capture (empty viewport)");
        return false;
    }
    std::vector<uint8_t> pixels;
    RenderTarget::ReadPixels({viewport[0], viewport[1]}, {viewport[2], viewport[3]}, pixels);
    return WritePng(path, viewport[2], viewport[3], pixels);
}

bool Screenshot::WritePng(const std::string& path, int width, int height,
                          const std::vector<uint8_t>& rgbaBottomUp) {
    const size_t row = static_cast<size_t>(width) * 4;
    // A negative width has already wrapped to a huge row size, so the sign tests come first and
    // stop the comparison from using it. A buffer larger than needed is accepted.
    if (width <= 0 || height <= 0 || rgbaBottomUp.size() < row * static_cast<size_t>(height)) {
        Log::Error("Screenshot: " + path + ": pixel data does not match " + std::to_string(width) +
                   "x" + std::to_string(height));
        return false;
    }
    // Flipped here rather than with stb's process-wide flip switch.
    std::vector<uint8_t> topDown(row * static_cast<size_t>(height));
    // With a height of 3, output rows 0, 1, 2 take source rows 2, 1, 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(topDown.data() + row * static_cast<size_t>(y),
                    rgbaBottomUp.data() + row * static_cast<size_t>(height - 1 - y), row);
    if (!stbi_write_png(path.c_str(), width, height, 4, topDown.data(), static_cast<int>(row))) {
        Log::Error("Screenshot: could not write " + path);
        return false;
    }
    return true;
}

}  // namespace sw
