#pragma once

#include "engine/core/Rect.h"

namespace sw {

// Size of the current engine's screen (the window, or the simulated phone when headless)
// in pixels, and the part of it free of notches and rounded corners. The windowed backend
// sets them; headless runs and tests keep the defaults or set their own.
class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int width();
    static int height();
    // Non-positive sizes (a minimised window) are refused with a warning.
    static void SetResolution(int width, int height);

    // In pixels, bottom-left origin; the whole screen unless a safe area was set.
    static Rect safeArea();
    static void SetSafeArea(const Rect& area);
    static void ResetSafeArea();

    class State;
};

}  // namespace sw
