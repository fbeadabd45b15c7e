#pragma once

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "services/LocalPushNotificationBase.h"

// The scheduler the services root uses on every platform: one-shot notifications go to the
// platform's notification service, the daily reminder to TamselNotificationsExtension.
class LocalPushNotificationAndroid : public LocalPushNotificationBase {
    SW_COMPONENT(LocalPushNotificationAndroid)
public:
    static constexpr const char* kSmallIcon = "icon_small";
    static constexpr const char* kLargeIcon = "icon_large";

    void RegisterChannel(const std::string& channelId, const std::string& title,
                         const std::string& description) override;
    void AllClear() override;
    void RemoveAllDeliveredNotifications() override;
    // An empty channel id sends on the authored channel, registered on first use.
    void AddSchedule(const std::string& title, const std::string& message, int badgeCount,
                     int elapsedTime, const std::string& channelId) override;
    using LocalPushNotificationBase::AddCalenderTrigger;
    void AddCalenderTrigger(const std::string& title, const std::string& message, int badgeCount,
                            int hour, int minute) override;

    static void Reflect(sw::Fields<LocalPushNotificationAndroid>& f) { ReflectBase(f); }

private:
    bool m_channelRegistered = false;
};
