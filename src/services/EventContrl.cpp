/*
 * Forwards game analytics to the publisher SDK, fetched anew through Publisher::Sdk() on each
 * call, and keeps no queue or state of its own here. The Event overloads differ only in the
 * parameters they send: a full map, none, or a single level.
 */
#include "services/EventContrl.h"

#include "engine/publisher/Publisher.h"

namespace {

// The value the level-fail and level-finish reports carry.
const char* const kLevelReportValue = "0";

}  // namespace

void EventContrl::Event(const std::string& _event, const std::map<std::string, std::string>& dic) {
    sw::Publisher::Sdk().ReportEvent(_event, dic);
}

void EventContrl::Event(const std::string& _event) {
    sw::Publisher::Sdk().ReportEvent(_event, {});
}

void EventContrl::Event(const std::string& _event, const std::string& _level) {
    sw::Publisher::Sdk().ReportEvent(_event, {{"level", _level}});
}

// Matching is exact and case-sensitive. A start carries just the level, while fail and final also
// carry kLevelReportValue.
void EventContrl::Event_levle(const std::string& type, const std::string& _level) {
    sw::IPublisherSdk& sdk = sw::Publisher::Sdk();
    if (type == "start") {
        sdk.ReportLevelStart(_level);
    } else if (type == "fail") {
        sdk.ReportLevelFail(_level, kLevelReportValue);
    } else if (type == "final") {
        sdk.ReportLevelFinish(_level, kLevelReportValue);
    }
}
