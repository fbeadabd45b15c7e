#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sw {

// PNG captures of what was drawn.
class Screenshot {
public:
    // Saves the current viewport of the bound framebuffer (call before the swap). False,
    // with the reason logged, when the file cannot be written.
    static bool SavePng(const std::string& path);
    // Writes RGBA pixels given bottom row first (as GL reads them); the file is top first.
    static bool WritePng(const std::string& path, int width, int height,
                         const std::vector<uint8_t>& rgbaBottomUp);
};

}  // namespace sw
