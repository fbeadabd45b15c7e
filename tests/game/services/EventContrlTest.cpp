/*
 * Sends custom events and level reports through the static event functions into a simulated
 * publisher SDK, then compares the calls it recorded as flat strings.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/publisher/Publisher.h"
#include "engine/publisher/SimulatedPublisherSdk.h"
#include "services/EventContrl.h"

namespace {

// The parts are joined with single spaces even when one is empty, which is why an event without
// parameters ends in a space.
std::vector<std::string> Recorded(const sw::SimulatedPublisherSdk& sdk) {
    std::vector<std::string> out;
    for (const auto& c : sdk.Calls())
        out.push_back(c.operation + " " + c.placement + " " + c.detail);
    return out;
}

TEST(EventContrl, CustomEventsPassStraightToTheSdk) {
    sw::SimulatedPublisherSdk sdk;
    sw::ScopedPublisherSdk use(sdk);
    // A braced table picks the table overload, not the one-value one.
    EventContrl::Event("self_ingame", {{"final", "1"}});
    EventContrl::Event("app_home_show");
    EventContrl::Event("self_ingame", std::string("12"));
    // The plain string value arrives under the key "level", while the table keeps its own key.
    EXPECT_EQ(Recorded(sdk), (std::vector<std::string>{"ReportEvent self_ingame final=1",
                                                       "ReportEvent app_home_show ",
                                                       "ReportEvent self_ingame level=12"}));
}

TEST(EventContrl, LevelReportsByType) {
    sw::SimulatedPublisherSdk sdk;
    sw::ScopedPublisherSdk use(sdk);
    // Type names are matched exactly: "Start" with a capital, the empty string and "other" report
    // nothing, so six calls leave three records.
    for (const char* type : {"start", "fail", "final", "Start", "", "other"})
        EventContrl::Event_levle(type, "4");
    EXPECT_EQ(Recorded(sdk), (std::vector<std::string>{"ReportLevelStart 4 ", "ReportLevelFail 4 0",
                                                       "ReportLevelFinish 4 0"}));
}

}  // namespace
