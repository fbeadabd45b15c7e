#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"

union SDL_Event;

namespace sw {

// Turns SDL events into the engine's raw input: the left mouse button and motion, fingers
// (numbered from 0 in the order they touch, numbers reused once lifted), the keys the game
// reads, typed text, and focus loss. Positions become screen pixels, bottom-left origin.
// Mouse events SDL synthesises from touches are dropped: the input state simulates the
// mouse from the first finger itself.
class SdlInput {
public:
    // Window coordinates (what SDL reports) and the pixels drawn; set on open and resize.
    void SetWindowSize(glm::ivec2 windowSize, glm::ivec2 pixelSize);
    // False for events that are not input (they are left to the caller).
    bool Handle(const SDL_Event& event, InputState& input);
    // KeyCode::None for keys the game does not read.
    static KeyCode MapKey(int sdlKeycode);

private:
    glm::vec2 MousePixels(int x, int y) const;
    glm::vec2 TouchPixels(float x, float y) const;
    int FingerSlot(int64_t sdlFinger, bool allocate);
    void ReleaseFingers();

    glm::vec2 windowSize_{1.0f};
    glm::vec2 pixelSize_{1.0f};
    std::array<int64_t, InputState::kMaxTouches> fingers_{};
    std::array<bool, InputState::kMaxTouches> fingerUsed_{};
};

}  // namespace sw
