#pragma once

#include <glm/glm.hpp>

namespace sw {

// An axis-aligned rectangle: the corner with the smallest coordinates and the size.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    static Rect MinMax(glm::vec2 min, glm::vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 position() const { return {x, y}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Minimum edges inside, maximum edges outside, so rectangles that share an edge never
    // both contain a point on it. Empty and inverted rectangles contain nothing.
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace sw
