#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/ILocalPushNotification.h"
#include "services/LocalPushMessage.h"

// A notification scheduler: the daily reminder at the tuned NotificationTime with a message
// drawn at random from `messages`, and one-shot test notifications. The platform variants
// override the operations that reach a notification service; here they do nothing.
class LocalPushNotificationBase : public sw::Component, public ILocalPushNotification {
public:
    static constexpr int kMaxHour = 23;
    static constexpr int kMaxMinute = 59;
    // The badge number of a reminder and the delay of the test notification.
    static constexpr int kBadgeCount = 1;
    static constexpr int kTestNotificationSeconds = 60;

    std::vector<LocalPushMessage> messages;
    // Authored channel settings.
    std::string notificationChannelId;
    std::string notificationChannelTitle;
    std::string notificationChannelDiscription;

    ~LocalPushNotificationBase() override = 0;

    void Awake() override;
    void OnDestroy() override;

    // The hour and minute of NotificationTime ("19:00"): the parts before and after the first
    // colon as integers, 0 when a part is missing or not a number, clamped to a time of day.
    static int notificationHour();
    static int notificationMinute();
    static int ParseHour(std::string_view notificationTime);
    static int ParseMinute(std::string_view notificationTime);

    // Called on every change of the application's focus.
    virtual void OnApplicationFocus(bool hasFocus);
    virtual void RegisterChannel(const std::string& channelId, const std::string& title,
                                 const std::string& description);
    virtual void AllClear();
    virtual void RemoveAllDeliveredNotifications();
    virtual void SetApplicationBadge(int badge);
    virtual void AddSchedule(const std::string& title, const std::string& message, int badgeCount,
                             int elapsedTime, const std::string& channelId);
    // The daily reminder with one message drawn at random; nothing without messages.
    void AddCalenderTrigger() override;
    // Logs the reminder.
    virtual void AddCalenderTrigger(const std::string& title, const std::string& message,
                                    int badgeCount, int hour, int minute);
    // A one-shot notification a minute from now, after clearing every other.
    virtual void TestNotification();

protected:
    template <typename T>
    static void ReflectBase(sw::Fields<T>& f) {
        f.Field("messages", &LocalPushNotificationBase::messages)
            .Field("notificationChannelId", &LocalPushNotificationBase::notificationChannelId)
            .Field("notificationChannelTitle", &LocalPushNotificationBase::notificationChannelTitle)
            .Field("notificationChannelDiscription",
                   &LocalPushNotificationBase::notificationChannelDiscription);
    }

private:
    const LocalPushMessage& PickMessage() const;

    sw::EventToken m_focusListener = 0;
};
