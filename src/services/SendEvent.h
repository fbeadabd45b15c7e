#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Game analytics: each event is a name and an ordered parameter table handed to Send. No
// analytics service is attached, so Send delivers nothing; a developer may have every event
// appended to a file as one JSON line (SetLogFile).
class SendEvent {
public:
    // The member name is the event name.
    enum class EventName {
        level_start = 0,
        level_end = 1,
        dad_play_interstitial = 2,
        dad_play_reward = 3,
        earn_virtual_currency = 4,
        spend_virtual_currency = 5,
        unlock_achievement = 6,
    };

    using Value = std::variant<int, bool, std::string>;
    // In insertion order.
    using Parameters = std::vector<std::pair<std::string, Value>>;

    // Reports the level's play count before this play; the first start of a level stores a
    // new play counter for it.
    static void SendLevelStart(int level, const std::string& levelTableId);
    // Counts the play, stores it and reports the new count.
    static void SendLevelEnd(int level, bool isClear, const std::string& levelTableId);
    // The same report for a level whose count is stored later, with the rest of a won level
    // (RecordLevelEnd).
    static void ReportLevelEnd(int level, bool isClear, const std::string& levelTableId);
    // Counts the play (saturating) and stores it; returns the new count.
    static int RecordLevelEnd(int level);
    static void SendLevel(EventName eventName, int level, int playCount, bool isClear,
                          const std::string& levelTableId);
    static void SendDadPlayInterstitial(const std::string& ad_type);
    static void SendDadPlayReward(const std::string& ad_type);
    static void SendEarnVirtualCurrency(const std::string& earnType, int value);
    static void SendSpendVirtualCurrency(const std::string& spendType, int value);
    static void SendUnlockAchievement(const std::string& achievementId);

    static void Send(EventName eventName, const Parameters& parameters);
    static void Send(const std::string& eventName, const Parameters& parameters);

    static const char* EventNameText(EventName eventName);

    // Appends each event to `file` as {"name":...,"parameters":{...}} on a line of its own
    // (the file is never truncated). An empty path turns it off, as it is at start. False,
    // with an error logged and the log off, when the file cannot be opened.
    static bool SetLogFile(const std::filesystem::path& file);
    static const std::filesystem::path& LogFile();
};
