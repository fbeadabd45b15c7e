#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace sw {

// The motions of a blend state and how a parameter value weighs them. One parameter: linear
// between the two neighbouring thresholds, held beyond the ends. Two parameters: gradient
// band interpolation over the motions' positions (exact at each position, smooth between).
class BlendTree {
public:
    struct Motion {
        int clip = -1;
        float threshold = 0.0f;
        glm::vec2 position{0.0f};
    };

    int parameterX = -1;
    int parameterY = -1;          // -1: one-dimensional
    std::vector<Motion> motions;  // one-dimensional: sorted by threshold

    bool twoDimensional() const { return parameterY >= 0; }
    // Writes one weight per motion into `out` (motions.size() of them, summing to 1).
    void Weights(float x, float y, float* out) const;
};

}  // namespace sw
