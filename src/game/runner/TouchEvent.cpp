/*
 * Polls the input once per frame and pushes the resulting phase to the subscribers, including None
 * on idle frames. The position is not part of that value: GetTouchPos reads the input afresh,
 * choosing mouse or touch by the same isEditor flag.
 */
#include "game/runner/TouchEvent.h"

#include "engine/input/Input.h"

SW_REGISTER_COMPONENT(TouchEvent)

void TouchEvent::Update() {
    touchInfoSubject.OnNext(ReadTouchInfo());
}

TouchInfo TouchEvent::ReadTouchInfo() const {
    if (isEditor) {
        // The first test that holds wins, so a press frame yields Began even if the button also
        // counts as held.
        if (sw::Input::GetMouseButtonDown(0)) return TouchInfo::Began;
        // Held counts as moving whether or not the mouse moved.
        if (sw::Input::GetMouseButton(0)) return TouchInfo::Moved;
        if (sw::Input::GetMouseButtonUp(0)) return TouchInfo::Ended;
        return TouchInfo::None;
    }
    // Keeps GetTouch(0) from being reached without a touch.
    if (sw::Input::touchCount() == 0) return TouchInfo::None;
    switch (sw::Input::GetTouch(0).phase) {
        case sw::TouchPhase::Began:
            return TouchInfo::Began;
        case sw::TouchPhase::Moved:
            return TouchInfo::Moved;
        case sw::TouchPhase::Stationary:
            return TouchInfo::Stationary;
        case sw::TouchPhase::Ended:
            return TouchInfo::Ended;
        case sw::TouchPhase::Canceled:
            return TouchInfo::Canceled;
    }
    return TouchInfo::None;
}

glm::vec2 TouchEvent::GetTouchPos() const {
    if (isEditor) return sw::Input::mousePosition();
    if (sw::Input::touchCount() > 0) return sw::Input::GetTouch(0).position;
    return glm::vec2(0.0f);
}
