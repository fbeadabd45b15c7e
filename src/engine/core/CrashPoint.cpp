/*
 * Holds one process-wide name and countdown, filled by parsing the armed text and counted down by
 * matching CrashPoint calls.
 */
#include "engine/core/CrashPoint.h"

#include <signal.h>

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

namespace sw {

namespace {

struct Armed {
    bool on = false;
    std::string name;
    long remaining = 0;
};

Armed& State() {
    static Armed armed;
    return armed;
}

}  // namespace

void ArmCrashPoint(const char* point) {
    Armed& armed = State();
    armed = {};
    if (!point) return;
    const std::string_view text(point);
    // The last colon splits, so a name may hold colons itself: "a:b:3" arms "a:b" with 3.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return;
    long count = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data() + colon + 1, end, count);
    // "save:2x" and "save:0" both end here, disarmed, as the state was already cleared above.
    if (ec != std::errc() || ptr != end || count < 1) return;
    armed.on = true;
    armed.name = std::string(text.substr(0, colon));
    armed.remaining = count;
}

void ArmCrashPointFromEnvironment() {
    ArmCrashPoint(std::getenv("STACKWICH_CRASH_AT"));
}

void CrashPoint(const char* name) {
    Armed& armed = State();
    if (!armed.on || armed.name != name) return;
    if (--armed.remaining == 0) ::raise(SIGKILL);
}

}  // namespace sw
