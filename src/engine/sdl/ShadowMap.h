#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace sw {

// A depth texture the directional light renders into, read back with comparison sampling
// (hardware 2×2 filtering where the driver has it), so a few taps give soft edges.
class ShadowMap {
public:
    // Null with the reason when the driver refuses a depth-only framebuffer.
    static std::unique_ptr<ShadowMap> Create(int size, std::string& error);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    int size() const { return size_; }
    // Draws go into the map from now on, cleared to "nothing in the way".
    void BeginWrite() const;
    void BindTexture(int unit) const;

private:
    ShadowMap() = default;

    int size_ = 0;
    uint32_t framebuffer_ = 0;
    uint32_t texture_ = 0;
};

}  // namespace sw
