/*
 * Registers browser callbacks for mouse, touch, keys, focus and visibility, and turns their events
 * into calls on the attached InputState. The callbacks are plain functions that reach the WebInput
 * through their user pointer, so the object must not move or die while they are registered. They
 * use it to convert positions, which needs a current SetCanvasSize, and to turn browser touch ids
 * into slots. Losing focus or being hidden clears the slots and releases held input.
 */
#include "engine/web/WebInput.h"

#include <emscripten/html5.h>

#include <cstring>

#include "engine/platform/ApplicationFocus.h"

namespace sw {

namespace {

// A letter needs the exact form "KeyX", end of string included, so longer codes do not match.
// "KeyD" gives KeyCode::A + 3, which relies on the letters being consecutive in KeyCode. Keys that
// are not listed give None and can still count as typed text in OnKey.
KeyCode MapKey(const EmscriptenKeyboardEvent& e) {
    // The physical key for letters, so a keyboard layout or Shift does not change the game's
    // keys; the key's meaning for the rest.
    if (std::strncmp(e.code, "Key", 3) == 0 && e.code[3] >= 'A' && e.code[3] <= 'Z' &&
        e.code[4] == '\0')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (e.code[3] - 'A'));
    if (std::strcmp(e.key, "Escape") == 0) return KeyCode::Escape;
    if (std::strcmp(e.key, "Enter") == 0) return KeyCode::Return;
    if (std::strcmp(e.key, "Backspace") == 0) return KeyCode::Backspace;
    if (std::strcmp(e.code, "Space") == 0) return KeyCode::Space;
    if (std::strcmp(e.code, "Backquote") == 0) return KeyCode::Backquote;
    if (std::strcmp(e.key, "F1") == 0) return KeyCode::F1;
    return KeyCode::None;
}

// Moves are passed on whatever button is held, while presses and releases count for button 0 only.
// Returning EM_TRUE also suppresses the browser's default action for the other buttons.
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* self = static_cast<WebInput*>(user);
    InputState* input = self->input();
    if (!input) return EM_FALSE;
    const glm::vec2 at = self->CanvasPixels(e->targetX, e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        input->InjectMouseMove(at);
    } else if (e->button == 0) {
        input->InjectMouseButton(type == EMSCRIPTEN_EVENT_MOUSEDOWN, at);
    }
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<WebInput*>(user);
    InputState* input = self->input();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // A touch event also lists fingers that did not change; passing those on would inject
        // phases they never had.
        if (!t.isChanged || !input) continue;
        const bool began = type == EMSCRIPTEN_EVENT_TOUCHSTART;
        const bool ended =
            type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
        // Only a touchstart may take a slot. A move or an end from a finger without one, for
        // example after ReleaseAll, gives -1 and is ignored.
        const int slot = self->FingerSlot(t.identifier, began);
        if (slot < 0) continue;
        const TouchPhase phase =
            began ? TouchPhase::Began
            : ended
                ? (type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? TouchPhase::Canceled : TouchPhase::Ended)
                : TouchPhase::Moved;
        input->InjectTouch(slot, phase, self->CanvasPixels(t.targetX, t.targetY));
        if (ended) self->ReleaseFinger(slot);
    }
    // Taken from the page: no scrolling, zooming or mouse events made from the touch.
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto* self = static_cast<WebInput*>(user);
    InputState* input = self->input();
    // Browser shortcuts (reload, zoom, developer tools) stay the browser's.
    if (!input || e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;
    const KeyCode key = MapKey(*e);
    // Auto-repeat is filtered here but not for the text below, so a held key is pressed once yet
    // keeps typing.
    if (key != KeyCode::None && !e->repeat) input->InjectKey(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    // One character (of any script) typed: text for the focused text field.
    const size_t length = std::strlen(e->key);
    const auto lead = static_cast<unsigned char>(e->key[0]);
    // The byte count that the UTF-8 lead byte announces. "a" is 1 byte and matches; "é" is 2 bytes
    // and matches; "Enter" is 5 bytes where 1 is expected, so a key name is not taken for text.
    const size_t expected = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const bool character = length > 0 && length == expected;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && character) input->InjectText(e->key);
    return key != KeyCode::None || character ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
    auto* self = static_cast<WebInput*>(user);
    const bool gained = type == EMSCRIPTEN_EVENT_FOCUS;
    // The key-up or touch end may go elsewhere once the focus is lost, so whatever is held is
    // released now instead of staying down.
    if (!gained) self->ReleaseAll();
    ApplicationFocus::Report(gained);
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto* self = static_cast<WebInput*>(user);
    if (e->hidden) self->ReleaseAll();
    ApplicationFocus::Report(!e->hidden);
    return EM_FALSE;
}

}  // namespace

WebInput::WebInput(const char* canvasSelector) : canvas_(canvasSelector) {
    emscripten_set_mousedown_callback(canvas_, this, EM_TRUE, OnMouse);
    // Up and moves on the window: a drag that leaves the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
}

WebInput::~WebInput() {
    // Removes all listeners set through the html5 API, not just those of this object. Without it
    // the browser would go on calling back with a dead pointer.
    emscripten_html5_remove_all_event_listeners();
}

void WebInput::SetCanvasSize(glm::vec2 cssSize, glm::ivec2 pixels) {
    // The CSS size is kept at 1 or more, so a canvas without a layout does not divide by zero. 400
    // × 300 CSS pixels over 800 × 600 real ones give a scale of 2.
    scale_ = glm::vec2(pixels) / glm::max(cssSize, glm::vec2(1.0f));
    height_ = static_cast<float>(pixels.y);
}

glm::vec2 WebInput::CanvasPixels(double cssX, double cssY) const {
    // The browser counts y from the top, the engine from the bottom. With a scale of 2 and a
    // height of 600, the CSS point (10, 20) becomes (20, 560).
    return {static_cast<float>(cssX) * scale_.x, height_ - static_cast<float>(cssY) * scale_.y};
}

// Known ids are searched first, so a finger keeps its slot for as long as it is down. A new one
// takes the lowest free slot: with 0 and 2 in use it gets 1.
int WebInput::FingerSlot(long browserId, bool allocate) {
    for (int i = 0; i < InputState::kMaxTouches; ++i)
        if (fingerUsed_[i] && fingers_[i] == browserId) return i;
    if (!allocate) return -1;
    for (int i = 0; i < InputState::kMaxTouches; ++i) {
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = browserId;
            return i;
        }
    }
    return -1;  // more fingers than the game tracks: the extra one is ignored
}

// Fingers still on the screen lose their slots too, so their later moves are ignored until they
// touch again.
void WebInput::ReleaseAll() {
    fingerUsed_.fill(false);
    if (input_) input_->InjectReleaseAll();
}

}  // namespace sw
