#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"
#include "engine/input/TouchPhase.h"

namespace sw {

class InputState;

// Static view of the current engine's input for this frame. Only mouse button 0 (the
// primary button, or the first finger while touches drive the mouse) exists; other buttons
// read as never pressed. Positions in screen pixels, bottom-left origin.
class Input {
public:
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition();

    static int touchCount();
    static Touch GetTouch(int index);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static const std::string& inputString();

    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool value);

    // The current engine's input service (backends and tests inject events through it).
    static InputState& state();
};

}  // namespace sw
