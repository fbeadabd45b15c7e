#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// Notification types of the game event bus. The enumerator names are looked up by text
// (GameEventManager::SendEvent by name), so they are spelled exactly as the game uses them.
enum class GameEventType : int32_t {
    None = 0,
    CommandStartLevel = 1,
    CommandNextLevel = 2,
    CommandRetryLevel = 3,
    CommandChangeLevel = 4,
    CommandUnlockSkin = 5,
    NotificationStartLevel = 6,
    NotificationClearLevel = 7,
    NotificationGoal = 8,
    NotificationOnClickSkinItem = 9,
    NotificationCloseSkinWindow = 10,
    NotificationFoodPutOnEnd = 11,
    NotificationClickClaimSkin = 12,
    NotificationClickCancelSkin = 13,
    NotificationClickSkinTab = 14,
    NotificationClickGoalTab = 15,
    NotificationClickClimeRoulette = 16,
    NotificationClickCancelRoulette = 17,
};

// Every value with its enumerator name, in ascending value order.
inline constexpr std::array<std::pair<GameEventType, std::string_view>, 18> kGameEventTypeNames{{
    {GameEventType::None, "None"},
    {GameEventType::CommandStartLevel, "CommandStartLevel"},
    {GameEventType::CommandNextLevel, "CommandNextLevel"},
    {GameEventType::CommandRetryLevel, "CommandRetryLevel"},
    {GameEventType::CommandChangeLevel, "CommandChangeLevel"},
    {GameEventType::CommandUnlockSkin, "CommandUnlockSkin"},
    {GameEventType::NotificationStartLevel, "NotificationStartLevel"},
    {GameEventType::NotificationClearLevel, "NotificationClearLevel"},
    {GameEventType::NotificationGoal, "NotificationGoal"},
    {GameEventType::NotificationOnClickSkinItem, "NotificationOnClickSkinItem"},
    {GameEventType::NotificationCloseSkinWindow, "NotificationCloseSkinWindow"},
    {GameEventType::NotificationFoodPutOnEnd, "NotificationFoodPutOnEnd"},
    {GameEventType::NotificationClickClaimSkin, "NotificationClickClaimSkin"},
    {GameEventType::NotificationClickCancelSkin, "NotificationClickCancelSkin"},
    {GameEventType::NotificationClickSkinTab, "NotificationClickSkinTab"},
    {GameEventType::NotificationClickGoalTab, "NotificationClickGoalTab"},
    {GameEventType::NotificationClickClimeRoulette, "NotificationClickClimeRoulette"},
    {GameEventType::NotificationClickCancelRoulette, "NotificationClickCancelRoulette"},
}};

// The enumerator name; a value outside the enumeration prints as its number.
inline std::string GameEventTypeToString(GameEventType type) {
    for (const auto& [value, name] : kGameEventTypeNames)
        if (value == type) return std::string(name);
    return std::to_string(static_cast<int32_t>(type));
}
