#pragma once

#include <glm/glm.hpp>

namespace sw {

// Life of one finger on the screen, frame by frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger as seen this frame. Positions in screen pixels, bottom-left origin;
// deltaPosition is the movement since the previous frame.
struct Touch {
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Canceled;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
};

}  // namespace sw
