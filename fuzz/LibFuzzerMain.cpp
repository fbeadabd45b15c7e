// libFuzzer's entry points for the one target named at build time (SW_FUZZ_TARGET_NAME).
// SW_FUZZ_WRITE_SEEDS=DIR writes the target's generated seeds there and exits.
#include <cstdio>
#include <cstdlib>

#include "FuzzTarget.h"

namespace {
const FuzzTarget* g_target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_target = FindFuzzTarget(SW_FUZZ_TARGET_NAME);
    if (!g_target) {
        std::fprintf(stderr, "no fuzz target named %s\n", SW_FUZZ_TARGET_NAME);
        std::exit(2);
    }
    if (const char* dir = std::getenv("SW_FUZZ_WRITE_SEEDS")) {
        if (g_target->writeSeeds) {
            std::filesystem::create_directories(dir);
            g_target->writeSeeds(dir);
        }
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_target->run(data, size);
    return 0;
}
