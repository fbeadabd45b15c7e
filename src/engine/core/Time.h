#pragma once

#include <cstdint>

namespace sw {

// The game clock of one engine: scaled and unscaled delta and time.
struct Clock {
    double time = 0.0;
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    int64_t frameCount = 0;
    int targetFrameRate = -1;
    // Display refreshes per swap for a window backend: 0 swaps at once, 1 waits for each.
    int vSyncCount = 1;

    void Advance(float realDelta) {
        unscaledDeltaTime = realDelta;
        deltaTime = realDelta * timeScale;
        unscaledTime += realDelta;
        time += deltaTime;
        ++frameCount;
    }
};

// Static view of the current engine's clock.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int64_t frameCount();
};

// Application-wide settings of the current engine.
class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Read by the window backend; negative values count as 0.
    static int vSyncCount();
    static void SetVSyncCount(int count);
    // Asks the loop to end and reports the quit (ApplicationQuit) now.
    static void Quit();
    static bool isQuitRequested();
};

}  // namespace sw
