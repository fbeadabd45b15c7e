#pragma once

#include <cstdint>

// Phase of the touch (or mouse) the runner reads this frame.
enum class TouchInfo : int32_t {
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
    None = 99,
};
