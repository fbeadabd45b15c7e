#pragma once

#include <string>

#include "engine/platform/LocalDateTime.h"

namespace sw {

// The notification service's importance levels.
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct LocalNotification {
    int id = 0;  // 0: the service picks one
    std::string title;
    std::string text;
    std::string channelId;
    std::string smallIcon;
    std::string largeIcon;
    int number = 0;  // badge count
    LocalDateTime fireTime;
};

// The phone's local notification service: channels, scheduled and displayed notifications.
class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;

    // Registering an id again replaces that channel.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // The id it was scheduled under (the same id again replaces it); -1 when refused.
    virtual int Schedule(const LocalNotification& notification) = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void CancelAllDisplayed() = 0;
};

}  // namespace sw
