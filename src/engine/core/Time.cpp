/*
 * A static front for the current engine's clock and quit flag that holds no values of its own, so
 * reads and writes go to whichever engine is current at the call.
 */
#include "engine/core/Time.h"

#include "engine/core/ApplicationQuit.h"
#include "engine/core/Engine.h"

namespace sw {

float Time::deltaTime() {
    return Engine::Current().clock().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::Current().clock().unscaledDeltaTime;
}
float Time::time() {
    // Narrowing costs precision as time grows: past 131072 seconds, neighbouring floats are 1/64
    // second apart. Long runs should measure with timeAsDouble.
    return static_cast<float>(Engine::Current().clock().time);
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::Current().clock().unscaledTime);
}
double Time::timeAsDouble() {
    return Engine::Current().clock().time;
}
double Time::unscaledTimeAsDouble() {
    return Engine::Current().clock().unscaledTime;
}
float Time::timeScale() {
    return Engine::Current().clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0, so -0.5 pauses scaled time.
    Engine::Current().clock().timeScale = scale < 0 ? 0 : scale;
}
int64_t Time::frameCount() {
    return Engine::Current().clock().frameCount;
}

int Application::targetFrameRate() {
    return Engine::Current().clock().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    Engine::Current().clock().targetFrameRate = fps;
}
int Application::vSyncCount() {
    return Engine::Current().clock().vSyncCount;
}
void Application::SetVSyncCount(int count) {
    Engine::Current().clock().vSyncCount = count < 0 ? 0 : count;
}
void Application::Quit() {
    // Set before the report, so isQuitRequested already returns true while Report runs.
    Engine::Current().quitRequested = true;
    ApplicationQuit::Report();
}
bool Application::isQuitRequested() {
    return Engine::Current().quitRequested;
}

}  // namespace sw
