#pragma once

#include <glm/glm.hpp>

// Bézier interpolation; t is not clamped, so values outside [0, 1] extrapolate.
class Bezier {
public:
    // Quadratic: (1 - t)^2 p0 + 2 (1 - t) t p1 + t^2 p2.
    static glm::vec3 Complement(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                float t);
    static float Complement(float x0, float x1, float x2, float t);
    // Cubic: (1 - t)^3 p0 + 3 (1 - t)^2 t p1 + 3 (1 - t) t^2 p2 + t^3 p3.
    static glm::vec3 Complement(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                const glm::vec3& p3, float t);
    static float Complement(float x0, float x1, float x2, float x3, float t);
};
