/*
 * Forwards static queries to the InputState service of the current engine, which is looked up on
 * each call, so an engine must be current.
 */
#include "engine/input/Input.h"

#include "engine/input/InputState.h"

namespace sw {

InputState& Input::state() {
    return Engine::Current().Service<InputState>();
}

// The button test comes first, so other buttons give false without looking up the service.
bool Input::GetMouseButton(int button) {
    return button == 0 && state().mouseButton();
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && state().mouseButtonDown();
}

bool Input::GetMouseButtonUp(int button) {
    return button == 0 && state().mouseButtonUp();
}

glm::vec2 Input::mousePosition() {
    return state().mousePosition();
}

int Input::touchCount() {
    return state().touchCount();
}

Touch Input::GetTouch(int index) {
    return state().GetTouch(index);
}

bool Input::GetKey(KeyCode key) {
    return state().GetKey(key);
}

bool Input::GetKeyDown(KeyCode key) {
    return state().GetKeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
    return state().GetKeyUp(key);
}

const std::string& Input::inputString() {
    return state().inputString();
}

bool Input::simulateMouseWithTouches() {
    return state().simulateMouseWithTouches;
}

// Affects touches processed from now on; a finger already driving the mouse keeps it until lifted.
void Input::SetSimulateMouseWithTouches(bool value) {
    state().simulateMouseWithTouches = value;
}

}  // namespace sw
