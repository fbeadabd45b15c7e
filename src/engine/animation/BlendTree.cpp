/*
 * Spreads a total weight of 1 over a blend state's motions, into a caller's buffer with room for
 * one float per motion. An empty motion list leaves the buffer untouched.
 */
#include "engine/animation/BlendTree.h"

#include <algorithm>

namespace sw {

void BlendTree::Weights(float x, float y, float* out) const {
    const size_t n = motions.size();
    if (n == 0) return;
    std::fill(out, out + n, 0.0f);
    if (n == 1) {
        out[0] = 1.0f;
        return;
    }
    if (!twoDimensional()) {
        if (x <= motions.front().threshold) {
            out[0] = 1.0f;
            return;
        }
        if (x >= motions.back().threshold) {
            out[n - 1] = 1.0f;
            return;
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            const float a = motions[i].threshold;
            const float b = motions[i + 1].threshold;
            // Equal neighbouring thresholds never pass this half-open test, so b - a is not zero.
            // With thresholds -1 and 1, x = 0.5 gives f = 0.75 and weights 0.25 and 0.75.
            if (x >= a && x < b) {
                const float f = (x - a) / (b - a);
                out[i] = 1.0f - f;
                out[i + 1] = f;
                return;
            }
        }
        out[n - 1] = 1.0f;
        return;
    }
    const glm::vec2 p(x, y);
    float sum = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 pi = motions[i].position;
        float h = 1.0f;
        for (size_t j = 0; j < n; ++j) {
            if (j == i) continue;
            const glm::vec2 pij = motions[j].position - pi;
            const float d = glm::dot(pij, pij);
            // Motions at the same position do not limit each other; skipping them avoids a
            // division by zero.
            if (d <= 0.0f) continue;
            // The factor falls from 1 at motion i to 0 at motion j, and the smallest one wins.
            h = std::min(h, std::clamp(1.0f - glm::dot(p - pi, pij) / d, 0.0f, 1.0f));
        }
        out[i] = h;
        sum += h;
    }
    if (sum > 0.0f) {
        for (size_t i = 0; i < n; ++i) out[i] /= sum;
        return;
    }
    // Not reached for distinct positions; keep the nearest motion as a safe answer.
    size_t nearest = 0;
    for (size_t i = 1; i < n; ++i)
        if (glm::dot(p - motions[i].position, p - motions[i].position) <
            glm::dot(p - motions[nearest].position, p - motions[nearest].position))
            nearest = i;
    std::fill(out, out + n, 0.0f);
    out[nearest] = 1.0f;
}

}  // namespace sw
