#pragma once

#include <cstdint>
#include <string>

namespace sw {

// The GL objects alive through the engine's wrappers (buffers, vertex arrays, textures) and
// the bytes of storage they asked for. A count that grows from level to level is a leak of
// ours; resident memory that grows while these stay put is the driver's own.
class GpuObjects {
public:
    struct Counts {
        int64_t buffers = 0;
        int64_t vertexArrays = 0;
        int64_t textures = 0;
        int64_t bufferBytes = 0;
        int64_t textureBytes = 0;
        // Every byte handed to the driver since start: upload churn.
        int64_t uploadedBytes = 0;

        int64_t objects() const { return buffers + vertexArrays + textures; }
    };

    static const Counts& Live() { return counts_; }
    // One line: objects, their storage, the bytes uploaded so far.
    static std::string Summary();

    // For the wrappers, as they make, resize and delete their objects.
    static void AddBuffer(int64_t count) { counts_.buffers += count; }
    static void AddVertexArray(int64_t count) { counts_.vertexArrays += count; }
    static void AddTexture(int64_t count) { counts_.textures += count; }
    static void AddBufferBytes(int64_t bytes) { counts_.bufferBytes += bytes; }
    static void AddTextureBytes(int64_t bytes) { counts_.textureBytes += bytes; }
    static void AddUploaded(int64_t bytes) { counts_.uploadedBytes += bytes; }

private:
    static Counts counts_;
};

inline GpuObjects::Counts GpuObjects::counts_{};

}  // namespace sw
