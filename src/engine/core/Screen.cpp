/*
 * Keeps the screen size and safe area in a state object that each call fetches from the current
 * engine, so nothing is stored in globals here.
 */
#include "engine/core/Screen.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sw {

class Screen::State : public EngineService {
public:
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool hasSafeArea = false;
    Rect safeArea;
};

namespace {
Screen::State& Current() {
    return Engine::Current().Service<Screen::State>();
}
}  // namespace

int Screen::width() {
    return Current().width;
}

int Screen::height() {
    return Current().height;
}

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen: ignored resolution " + std::to_string(width) + "x" +
                     std::to_string(height));
        return;
    }
    State& s = Current();
    s.width = width;
    s.height = height;
}

Rect Screen::safeArea() {
    const State& s = Current();
    if (s.hasSafeArea) return s.safeArea;
    // Computed on each call, so without a set area the result follows every resolution change. An
    // area that was set keeps its pixels when the resolution changes.
    return {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetSafeArea(const Rect& area) {
    State& s = Current();
    s.hasSafeArea = true;
    s.safeArea = area;
}

void Screen::ResetSafeArea() {
    // Only the flag is cleared; the old rectangle stays but is not read until a new one replaces
    // it.
    Current().hasSafeArea = false;
}

}  // namespace sw
