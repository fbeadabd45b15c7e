/*
 * Forwards the game's analytics calls to SendEvent, adding the current level where an event needs
 * it and the stage-order bank for level events. It keeps no state: both values are read at the
 * moment of the call, so the result depends on when a method is called.
 */
#include "services/SendFirebaseEvent.h"

#include "data/Config.h"
#include "data/ConfigData.h"
#include "data/Data.h"
#include "services/SendEvent.h"

namespace {

// The level table is the stage-order bank the level was taken from.
std::string LevelTableId() {
    // Bank 2 gives "2"; the text is never empty, so SendLevel includes level_table_id in each
    // level event sent from here.
    return std::to_string(ConfigData::GetValue<int>(Config::StageOrderBank));
}

}  // namespace

void SendFirebaseEvent::SendLevelStart() {
    SendEvent::SendLevelStart(Data::CurrentLevel(), LevelTableId());
}

// Counts and stores the play at once, so it is an alternative to ReportLevelEnd plus
// RecordLevelEnd, not an addition to them.
void SendFirebaseEvent::SendLevelEnd(bool isClear) {
    SendEvent::SendLevelEnd(Data::CurrentLevel(), isClear, LevelTableId());
}

void SendFirebaseEvent::ReportLevelEnd(bool isClear) {
    SendEvent::ReportLevelEnd(Data::CurrentLevel(), isClear, LevelTableId());
}

// Must run while CurrentLevel still names the level that was reported; after an advance the play
// would be counted for the next one.
void SendFirebaseEvent::RecordLevelEnd() {
    SendEvent::RecordLevelEnd(Data::CurrentLevel());
}

void SendFirebaseEvent::SendDadPlayInterstitial(const std::string& adType) {
    SendEvent::SendDadPlayInterstitial(adType);
}

void SendFirebaseEvent::SendDadPlayReward(const std::string& ad_type) {
    SendEvent::SendDadPlayReward(ad_type);
}

void SendFirebaseEvent::SendEarnVirtualCurrency(const std::string& earnType, int value) {
    SendEvent::SendEarnVirtualCurrency(earnType, value);
}

void SendFirebaseEvent::SendSpendVirtualCurrency(const std::string& spendType, int value) {
    SendEvent::SendSpendVirtualCurrency(spendType, value);
}

void SendFirebaseEvent::SendUnlockAchievement(const std::string& achievementId) {
    SendEvent::SendUnlockAchievement(achievementId);
}

void SendFirebaseEvent::SendFailureType(const std::string& failureType) {
    SendEvent::Send(std::string(),
                    {{"failure_type", failureType}, {"level_number", Data::CurrentLevel()}});
}

const char* SendFirebaseEvent::FailureTypeText(FailureType failureType) {
    switch (failureType) {
        case FailureType::Trap:
            return "trap";
        case FailureType::Fall:
            return "fall";
        case FailureType::ZeroStar:
            return "zero_star";
    }
    return "";
}
