/*
 * Feeds SDL events into an InputState as mouse, touch, key and text input. Handle sorts the
 * events, MousePixels and TouchPixels convert positions with the sizes kept by SetWindowSize, and
 * FingerSlot maps SDL's finger ids to small slot numbers that hold from touch down to lift. Both
 * sizes start at 1×1, so SetWindowSize has to run before positions mean anything.
 */
#include "engine/sdl/SdlInput.h"

#include <SDL2/SDL.h>

namespace sw {

void SdlInput::SetWindowSize(glm::ivec2 windowSize, glm::ivec2 pixelSize) {
    // The floor of 1 keeps MousePixels from dividing by zero when a window reports an empty size.
    windowSize_ = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
    pixelSize_ = glm::max(glm::vec2(pixelSize), glm::vec2(1.0f));
}

glm::vec2 SdlInput::MousePixels(int x, int y) const {
    const glm::vec2 scale = pixelSize_ / windowSize_;
    // With an 800×600 window drawn at 1600×1200, the point (100, 150) becomes (200, 900): scaled
    // by 2, then y flipped.
    return {static_cast<float>(x) * scale.x, pixelSize_.y - static_cast<float>(y) * scale.y};
}

glm::vec2 SdlInput::TouchPixels(float x, float y) const {
    // SDL gives finger positions as fractions of the window, so the window size plays no part
    // here.
    return {x * pixelSize_.x, (1.0f - y) * pixelSize_.y};
}

int SdlInput::FingerSlot(int64_t sdlFinger, bool allocate) {
    // Known fingers are looked up first, so a repeated down event keeps its slot instead of taking
    // a second one.
    for (int i = 0; i < InputState::kMaxTouches; ++i)
        if (fingerUsed_[i] && fingers_[i] == sdlFinger) return i;
    if (!allocate) return -1;
    // The lowest free slot wins: with 0 and 1 held, lifting 0 gives the next finger 0 again.
    for (int i = 0; i < InputState::kMaxTouches; ++i) {
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = sdlFinger;
            return i;
        }
    }
    return -1;  // more fingers than the game tracks: the extra one is ignored
}

void SdlInput::ReleaseFingers() {
    // Old ids stay in fingers_; FingerSlot ignores them because it tests the flag first.
    fingerUsed_.fill(false);
}

KeyCode SdlInput::MapKey(int sdlKeycode) {
    // Relies on the KeyCode letters being consecutive like SDL's: SDLK_c becomes A + 2.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKeycode - SDLK_a));
    switch (sdlKeycode) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKQUOTE:
            return KeyCode::Backquote;
        case SDLK_F1:
            return KeyCode::F1;
        default:
            return KeyCode::None;
    }
}

bool SdlInput::Handle(const SDL_Event& e, InputState& input) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            if (e.button.button == SDL_BUTTON_LEFT)
                input.InjectMouseButton(e.type == SDL_MOUSEBUTTONDOWN,
                                        MousePixels(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input.InjectMouseMove(MousePixels(e.motion.x, e.motion.y));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a touch down may claim a slot. Motion or lift of an untracked finger finds none
            // and is swallowed, which also covers fingers still held after a focus loss.
            const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) return true;
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            input.InjectTouch(slot, phase, TouchPixels(e.tfinger.x, e.tfinger.y));
            // Freed only after the Ended phase has gone out under this slot.
            if (e.type == SDL_FINGERUP) fingerUsed_[static_cast<size_t>(slot)] = false;
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return true;  // a held key stays held; repeats are not presses
            const KeyCode key = MapKey(e.key.keysym.sym);
            if (key != KeyCode::None) input.InjectKey(key, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_TEXTINPUT:
            input.InjectText(e.text.text);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            input.InjectReleaseAll();
            ReleaseFingers();
            return false;  // the window owner may want it too
        default:
            return false;
    }
}

}  // namespace sw
