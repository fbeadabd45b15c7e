/*
 * Evaluates quadratic and cubic Bézier curves through two templates, so the vector and scalar
 * overloads of Complement share the same arithmetic.
 */
#include "util/Bezier.h"

namespace {

template <typename V>
V Quadratic(const V& p0, const V& p1, const V& p2, float t) {
    // The weights sum to 1: at t = 0.5 they are 0.25, 0.5 and 0.25, so 0, 1, 4 give 1.5.
    const float u = 1.0f - t;
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

template <typename V>
V Cubic(const V& p0, const V& p1, const V& p2, const V& p3, float t) {
    // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125.
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

}  // namespace

glm::vec3 Bezier::Complement(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                             float t) {
    return Quadratic(p0, p1, p2, t);
}

float Bezier::Complement(float x0, float x1, float x2, float t) {
    return Quadratic(x0, x1, x2, t);
}

glm::vec3 Bezier::Complement(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                             const glm::vec3& p3, float t) {
    return Cubic(p0, p1, p2, p3, t);
}

float Bezier::Complement(float x0, float x1, float x2, float x3, float t) {
    return Cubic(x0, x1, x2, x3, t);
}
