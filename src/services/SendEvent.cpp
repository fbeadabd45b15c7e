/*
 * Turns game events into a name and an ordered parameter list and, while a log file is open,
 * appends each as one line of JSON. The typed senders build their parameters and pass them through
 * Send to WriteLine, the single place that writes. The open stream, its path and the failure flag
 * live in one object shared by WriteLine, SetLogFile and LogFile. Level events also read or store
 * play counts in StaticValues, so a level's start is expected before its end.
 */
#include "services/SendEvent.h"

#include <algorithm>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "data/PlayData.h"
#include "data/StaticValues.h"
#include "engine/core/Log.h"

namespace {

struct AnalyticsLog {
    std::filesystem::path file;
    std::ofstream out;
    // Said once per file, not once per lost event.
    bool writeFailed = false;
};

// Built on first use, so an event sent during static initialisation still finds a constructed log.
AnalyticsLog& TheLog() {
    static AnalyticsLog log;
    return log;
}

void WriteLine(const std::string& eventName, const SendEvent::Parameters& parameters) {
    AnalyticsLog& log = TheLog();
    // With no file open the event is dropped before any JSON is built.
    if (!log.out.is_open()) return;
    // The ordered variant keeps the parameters in insertion order; the default json type would
    // sort them by name.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The visit keeps each value's own type, so true is written as a boolean and 3 as a number. A
    // repeated name keeps its first place and takes the last value.
    for (const auto& [name, value] : parameters)
        std::visit([&params, &name = name](const auto& v) { params[name] = v; }, value);
    nlohmann::ordered_json line = {{"name", eventName}, {"parameters", std::move(params)}};
    // Texts that are not valid UTF-8 are written with replacement characters, never thrown.
    log.out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // Flushed per event, so a crash loses no earlier line and a full disk shows in the stream
    // state tested next.
    log.out.flush();
    if (log.out) return;
    // Stream error bits stick until cleared; clearing them lets the next event try again, so
    // logging resumes once the file is writable.
    log.out.clear();
    if (log.writeFailed) return;
    log.writeFailed = true;
    sw::Log::Error("Analytics log: cannot write to " + log.file.string() +
                   " (disk full or file unwritable); events are being lost");
}

// The level's count once this play has ended.
int NextPlayCount(int level) {
    bool known = false;
    const int count = StaticValues::PlayCount(level, &known);
    // The level's start makes its counter; an end without one counts from zero.
    if (!known)
        sw::Log::Warning("SendLevelEnd: level " + std::to_string(level) +
                         " has no play counter; its start was not reported");
    // Saturates because adding one to the largest int is undefined: 4 becomes 5, the maximum stays
    // as it is.
    return count < std::numeric_limits<int>::max() ? count + 1 : count;
}

}  // namespace

void SendEvent::SendLevelStart(int level, const std::string& levelTableId) {
    bool known = false;
    const int playCount = StaticValues::PlayCount(level, &known);
    // Storing the unchanged count is what makes the level known, so its end does not warn. A first
    // play reports 0 at the start and 1 at the end; the second start then reports 1.
    if (!known) StaticValues::SetPlayCount(level, playCount);
    SendLevel(EventName::level_start, level, playCount, false, levelTableId);
}

void SendEvent::SendLevelEnd(int level, bool isClear, const std::string& levelTableId) {
    SendLevel(EventName::level_end, level, RecordLevelEnd(level), isClear, levelTableId);
}

void SendEvent::ReportLevelEnd(int level, bool isClear, const std::string& levelTableId) {
    // Nothing is stored here, so RecordLevelEnd later arrives at the same number if the counter is
    // untouched in between. Following SendLevelEnd with RecordLevelEnd would count the play twice.
    SendLevel(EventName::level_end, level, NextPlayCount(level), isClear, levelTableId);
}

int SendEvent::RecordLevelEnd(int level) {
    const int playCount = NextPlayCount(level);
    StaticValues::SetPlayCount(level, playCount);
    return playCount;
}

void SendEvent::SendLevel(EventName eventName, int level, int playCount, bool isClear,
                          const std::string& levelTableId) {
    Parameters parameters = {
        {"level_name", std::to_string(level)},
        {"level_number", level},
        {"play_count", playCount},
    };
    // A start has no outcome; the false that SendLevelStart passes only fills the argument and is
    // not sent.
    if (eventName == EventName::level_end) parameters.emplace_back("is_clear", isClear);
    if (!levelTableId.empty()) parameters.emplace_back("level_table_id", levelTableId);
    Send(eventName, parameters);
}

void SendEvent::SendDadPlayInterstitial(const std::string& ad_type) {
    Send(EventName::dad_play_interstitial, {{"ad_type", ad_type}});
}

void SendEvent::SendDadPlayReward(const std::string& ad_type) {
    Send(EventName::dad_play_reward, {{"ad_type", ad_type}});
}

void SendEvent::SendEarnVirtualCurrency(const std::string& earnType, int value) {
    Send(EventName::earn_virtual_currency, {{"earn_type", earnType}, {"value", value}});
}

void SendEvent::SendSpendVirtualCurrency(const std::string& spendType, int value) {
    Send(EventName::spend_virtual_currency, {{"spend_type", spendType}, {"value", value}});
}

void SendEvent::SendUnlockAchievement(const std::string& achievementId) {
    Send(EventName::unlock_achievement, {{"achievement_id", achievementId}});
}

void SendEvent::Send(EventName eventName, const Parameters& parameters) {
    Send(std::string(EventNameText(eventName)), parameters);
}

void SendEvent::Send(const std::string& eventName, const Parameters& parameters) {
    // No analytics service is attached: nothing is delivered.
    WriteLine(eventName, parameters);
}

const char* SendEvent::EventNameText(EventName eventName) {
    switch (eventName) {
        case EventName::level_start:
            return "level_start";
        case EventName::level_end:
            return "level_end";
        case EventName::dad_play_interstitial:
            return "dad_play_interstitial";
        case EventName::dad_play_reward:
            return "dad_play_reward";
        case EventName::earn_virtual_currency:
            return "earn_virtual_currency";
        case EventName::spend_virtual_currency:
            return "spend_virtual_currency";
        case EventName::unlock_achievement:
            return "unlock_achievement";
    }
    return "";
}

bool SendEvent::SetLogFile(const std::filesystem::path& file) {
    AnalyticsLog& log = TheLog();
    // The old log is closed and its state reset before the new path is tried, so a failed open
    // leaves logging off instead of continuing in the previous file. Resetting writeFailed lets
    // the new file report its own first failure.
    if (log.out.is_open()) log.out.close();
    log.out.clear();
    log.file.clear();
    log.writeFailed = false;
    if (file.empty()) return true;
    log.out.open(file, std::ios::out | std::ios::app);
    if (!log.out.is_open()) {
        log.out.clear();
        sw::Log::Error("Analytics log: cannot open " + file.string() + " for appending");
        return false;
    }
    log.file = file;
    sw::Log::Info("Analytics log: appending events to " + file.string());
    return true;
}

// Empty while the log is off. The reference is to the shared path, so the next SetLogFile changes
// what it shows.
const std::filesystem::path& SendEvent::LogFile() {
    return TheLog().file;
}
