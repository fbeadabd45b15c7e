#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderFixture.h"

// Render tests need no display or sound card; a developer may still pick a real driver.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new RenderEnvironment());
    return RUN_ALL_TESTS();
}
