#pragma once

#include <glm/glm.hpp>

namespace sw {

// One pointer (the mouse, id -1, or a finger by its id) at the moment of an event.
struct PointerEventData {
    int pointerId = -1;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
};

// Implemented by UI components that react to pointers. The event system sends an event to
// the first active, enabled handler on the object hit or above it. A click follows a
// release over the same handler that was pressed.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) { (void)data; }
    virtual void OnPointerUp(const PointerEventData& data) { (void)data; }
    virtual void OnPointerClick(const PointerEventData& data) { (void)data; }
};

}  // namespace sw
