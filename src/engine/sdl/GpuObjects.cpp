/*
 * Formats the live GL object counts and their storage as one line of text, with byte totals
 * converted to MiB.
 */
#include "engine/sdl/GpuObjects.h"

#include <cstdio>

namespace sw {

std::string GpuObjects::Summary() {
    constexpr double kMiB = 1024.0 * 1024.0;
    const Counts& c = counts_;
    // snprintf cuts the text to fit this buffer, so wording added to the format must leave room
    // for long counts.
    char text[256];
    std::snprintf(text, sizeof text,
                  "GPU objects %lld (%lld buffers %.1f MiB, %lld vertex arrays, %lld textures "
                  "%.1f MiB), uploaded %.1f MiB",
                  static_cast<long long>(c.objects()), static_cast<long long>(c.buffers),
                  static_cast<double>(c.bufferBytes) / kMiB, static_cast<long long>(c.vertexArrays),
                  static_cast<long long>(c.textures), static_cast<double>(c.textureBytes) / kMiB,
                  static_cast<double>(c.uploadedBytes) / kMiB);
    return text;
}

}  // namespace sw
