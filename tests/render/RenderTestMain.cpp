#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderFixture.h"

// Closing the last window unloads the GL driver's libraries, yet the main thread's record of
// their dynamic thread-local blocks outlives them, and the leak check at exit would scan those
// stale blocks and crash. Thread-local blocks are left out of its roots: whatever only they
// point at is then reported as leaked, so no leak goes unseen.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() {
    return "use_tls=0";
}

// Render tests need no display or sound card; a developer may still pick a real driver.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new RenderEnvironment());
    return RUN_ALL_TESTS();
}
