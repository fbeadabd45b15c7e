/*
 * Sends reminders by two routes: one-shot notifications are built here and scheduled with the
 * platform service, while the daily one is handed to TamselNotificationsExtension. The extension
 * must exist in the scene for the daily route and for removing delivered notifications; without it
 * those calls log an error and do nothing more. The authored channel is registered lazily, just
 * before the first notification that needs it.
 */
#include "services/LocalPushNotificationAndroid.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/platform/Platform.h"
#include "services/TamselNotificationsExtension.h"

SW_REGISTER_COMPONENT(LocalPushNotificationAndroid)

namespace {

// Looks the extension up on each call, so one created later is still found. Returns null after
// logging, and callers must check for that.
TamselNotificationsExtension* Extension(const char* operation) {
    TamselNotificationsExtension* extension = TamselNotificationsExtension::instance();
    if (!extension)
        sw::Log::Error(std::string("LocalPushNotificationAndroid.") + operation +
                       ": no TamselNotificationsExtension; place one with the services root");
    return extension;
}

}  // namespace

void LocalPushNotificationAndroid::RegisterChannel(const std::string& channelId,
                                                   const std::string& title,
                                                   const std::string& description) {
    sw::Platform::Notifications().RegisterChannel(
        {channelId, title, description, sw::NotificationImportance::High});
}

// Covers both the notifications still waiting to fire and those already on display, so a reminder
// scheduled earlier with this service is cancelled as well.
void LocalPushNotificationAndroid::AllClear() {
    sw::Platform::Notifications().CancelAllScheduled();
    sw::Platform::Notifications().CancelAllDisplayed();
}

void LocalPushNotificationAndroid::RemoveAllDeliveredNotifications() {
    if (TamselNotificationsExtension* extension = Extension("RemoveAllDeliveredNotifications"))
        extension->CancelNotifications();
}

void LocalPushNotificationAndroid::AddSchedule(const std::string& title, const std::string& message,
                                               int badgeCount, int elapsedTime,
                                               const std::string& channelId) {
    std::string channel = channelId;
    // A channel id given by the caller is used as it is and must have been registered by the
    // caller. If the authored id is empty too, the notification goes out with an empty channel.
    if (channel.empty() && !notificationChannelId.empty()) {
        // A notification on a channel the phone does not know is dropped.
        if (!m_channelRegistered) {
            RegisterChannel(notificationChannelId, notificationChannelTitle,
                            notificationChannelDiscription);
            // Remembered per component, so later notifications skip the registration; changing the
            // authored id afterwards does not register the new one.
            m_channelRegistered = true;
        }
        channel = notificationChannelId;
    }
    sw::LocalNotification notification;
    notification.title = title;
    notification.text = message;
    notification.channelId = channel;
    notification.smallIcon = kSmallIcon;
    notification.largeIcon = kLargeIcon;
    notification.number = badgeCount;
    // The delay is in seconds from now on the local clock: 60 at 18:59:30 fires at 19:00:30.
    notification.fireTime = sw::LocalDateTime::Now().AddSeconds(elapsedTime);
    // A negative result means refusal, which is only logged; the caller gets no sign of it.
    if (sw::Platform::Notifications().Schedule(notification) < 0)
        sw::Log::Warning("LocalPushNotificationAndroid: the notification \"" + title +
                         "\" was refused on channel \"" + channel + "\"");
}

void LocalPushNotificationAndroid::AddCalenderTrigger(const std::string& title,
                                                      const std::string& message, int badgeCount,
                                                      int hour, int minute) {
    // The base call only logs the reminder. The extension then gets the message as a list of one,
    // with the minute passed before the hour.
    LocalPushNotificationBase::AddCalenderTrigger(title, message, badgeCount, hour, minute);
    if (TamselNotificationsExtension* extension = Extension("AddCalenderTrigger"))
        extension->AndroidNotificationTimeIntervalTrigger(title, std::vector<std::string>{message},
                                                          notificationMinute(), notificationHour());
}
