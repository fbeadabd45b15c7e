#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/input/InputState.h"

namespace sw {

// The browser's pointer and key events on the canvas into the engine's input state: the
// mouse's left button, touches (the browser's ids become small numbers reused once lifted),
// Escape and the other keys the game reads, typed characters. Positions are canvas pixels
// (CSS pixels × device pixel ratio) from the bottom-left corner. Touches are taken from the
// page (no scrolling, no pinch zoom, no mouse events made from them); losing the page's
// focus releases everything held.
class WebInput {
public:
    explicit WebInput(const char* canvasSelector);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Events go to this input state from now on (nullptr: dropped).
    void Attach(InputState* input) { input_ = input; }
    // The canvas's CSS size and its size in pixels, for the mapping.
    void SetCanvasSize(glm::vec2 cssSize, glm::ivec2 pixels);

    glm::vec2 CanvasPixels(double cssX, double cssY) const;
    // The slot of a browser touch id (allocating one on a new touch), -1 when none is free.
    int FingerSlot(long browserId, bool allocate);
    void ReleaseFinger(int slot) { fingerUsed_[static_cast<size_t>(slot)] = false; }
    void ReleaseAll();
    InputState* input() const { return input_; }

private:
    const char* canvas_;
    InputState* input_ = nullptr;
    glm::vec2 scale_{1.0f};
    float height_ = 1.0f;
    std::array<long, InputState::kMaxTouches> fingers_{};
    std::array<bool, InputState::kMaxTouches> fingerUsed_{};
};

}  // namespace sw
