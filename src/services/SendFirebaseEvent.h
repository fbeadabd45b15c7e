#pragma once

#include <string>

// The game's analytics calls: each builds one game analytics event (SendEvent) for the
// current level and tuning.
class SendFirebaseEvent {
public:
    enum class FailureType { Trap = 0, Fall = 1, ZeroStar = 2 };

    static void SendLevelStart();
    static void SendLevelEnd(bool isClear);
    // A cleared level's end, reported now and stored with its reward (RecordLevelEnd).
    static void ReportLevelEnd(bool isClear);
    static void RecordLevelEnd();
    static void SendDadPlayInterstitial(const std::string& adType);
    static void SendDadPlayReward(const std::string& ad_type);
    static void SendEarnVirtualCurrency(const std::string& earnType, int value);
    static void SendSpendVirtualCurrency(const std::string& spendType, int value);
    static void SendUnlockAchievement(const std::string& achievementId);
    // A failure report: "failure_type" and the current level, under no event name.
    static void SendFailureType(const std::string& failureType);

    // The text sent for a failure: "trap", "fall", "zero_star".
    static const char* FailureTypeText(FailureType failureType);
};
