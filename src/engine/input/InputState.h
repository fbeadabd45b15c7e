#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TouchPhase.h"

namespace sw {

// Pointer, touch and key state of one engine. A backend (or a test) injects raw events at
// any time; at the Input phase of the next frame they become that frame's state, which the
// `Input` facade reads. A button, key or finger changes at most once per frame: an event
// that would change it a second time (a press and release between two frames) waits for
// the next frame, so every press is seen down for one frame and released on a later one.
class InputState : public EngineService {
public:
    static constexpr int kMaxTouches = 10;

    InputState();
    ~InputState() override;
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    // Raw events. Positions in screen pixels, bottom-left origin.
    void InjectMouseButton(bool down, glm::vec2 position);
    void InjectMouseMove(glm::vec2 position);
    void InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    void InjectKey(KeyCode key, bool down);
    // Typed text (UTF-8). Backspace and Return key presses add '\b' and '\n' to it.
    void InjectText(std::string_view utf8);
    // Focus lost: releases the mouse button and every key and cancels every touch.
    void InjectReleaseAll();

    // Turns the queued events into this frame's state (run by the Input phase hook).
    void BeginFrame();

    // While on (the default), the first finger down also drives mouse button 0 and the
    // mouse position, so mouse-only code works on a touch screen.
    bool simulateMouseWithTouches = true;

    // This frame's state.
    bool mouseButton() const { return mouseHeld_; }
    bool mouseButtonDown() const { return mouseDown_; }
    bool mouseButtonUp() const { return mouseUp_; }
    glm::vec2 mousePosition() const { return mousePosition_; }
    // True when this frame's mouse state comes from a finger (touch simulation).
    bool mouseDrivenByTouch() const { return mouseFromTouch_; }
    int touchCount() const { return touchCount_; }
    // A default touch (fingerId -1) for an index out of range.
    Touch GetTouch(int index) const;
    bool GetKey(KeyCode key) const { return Valid(key) && keys_[Index(key)].held; }
    bool GetKeyDown(KeyCode key) const { return Valid(key) && keys_[Index(key)].down; }
    bool GetKeyUp(KeyCode key) const { return Valid(key) && keys_[Index(key)].up; }
    // Text typed since the previous frame, with '\b' for backspace and '\n' for return.
    const std::string& inputString() const { return inputString_; }

private:
    enum class Kind : uint8_t { MouseButton, MouseMove, Touch, Key, Text, ReleaseAll };
    struct RawEvent {
        Kind kind;
        bool down;
        KeyCode key;
        TouchPhase phase;
        int id;
        glm::vec2 position;
        uint32_t textBegin;
        uint32_t textLength;
    };
    struct KeyState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct TouchSlot {
        Touch touch;
        glm::vec2 frameStart{0.0f};
    };

    static bool Valid(KeyCode key) { return key != KeyCode::None && key < KeyCode::Count; }
    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }

    // False when the event must wait for the next frame.
    bool Apply(const RawEvent& e);
    bool ApplyMouseButton(bool down, glm::vec2 position, bool fromTouch);
    bool ApplyTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    bool ApplyKey(KeyCode key, bool down);
    bool ApplyReleaseAll();
    int FindTouch(int fingerId) const;
    void Queue(const RawEvent& e);

    Engine::HookToken hook_ = 0;
    std::vector<RawEvent> queue_;
    std::string pendingText_;
    std::string inputString_;

    bool mouseHeld_ = false;
    bool mouseDown_ = false;
    bool mouseUp_ = false;
    bool mouseFromTouch_ = false;
    glm::vec2 mousePosition_{0.0f};
    int primaryFinger_ = -1;  // the finger driving the simulated mouse

    std::array<TouchSlot, kMaxTouches> touches_{};
    int touchCount_ = 0;
    bool touchOverflowLogged_ = false;

    std::array<KeyState, static_cast<size_t>(KeyCode::Count)> keys_{};
};

}  // namespace sw
