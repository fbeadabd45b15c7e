#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace sw {

// An axis-aligned box given by its centre and half size.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }

    bool Contains(const glm::vec3& p) const {
        const glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    void Encapsulate(const glm::vec3& p) {
        *this = FromMinMax(glm::min(min(), p), glm::max(max(), p));
    }
    void Encapsulate(const Bounds& b) {
        *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
    }
    bool Intersects(const Bounds& b) const {
        const glm::vec3 d = glm::abs(b.center - center);
        const glm::vec3 r = extents + b.extents;
        return d.x <= r.x && d.y <= r.y && d.z <= r.z;
    }

    // The box that holds this one after an affine transform (the usual |M| trick: exact
    // for the transformed box, with no corner loop).
    Bounds Transformed(const glm::mat4& m) const {
        const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
        glm::vec3 e{0.0f};
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 3; ++row) e[row] += std::abs(m[col][row]) * extents[col];
        return {c, e};
    }

    bool operator==(const Bounds&) const = default;
};

}  // namespace sw
