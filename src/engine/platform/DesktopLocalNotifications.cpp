/*
 * Models a phone's notification service with three in-memory lists. A channel has to be registered
 * before Schedule accepts a notification for it; accepted entries wait in the scheduled list until
 * DeliverDue, called with a time, moves the due ones to the displayed list. An id occurs at most
 * once in each of these two lists, because an older entry with the same id is erased before the
 * new one is appended.
 */
#include "engine/platform/DesktopLocalNotifications.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace sw {

const NotificationChannel* DesktopLocalNotifications::FindChannel(const std::string& id) const {
    for (const auto& c : channels_)
        if (c.id == id) return &c;
    return nullptr;
}

void DesktopLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    auto it = std::find_if(channels_.begin(), channels_.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != channels_.end())
        *it = channel;
    else
        channels_.push_back(channel);
    Log::Info("Notification channel registered: " + channel.id);
}

int DesktopLocalNotifications::Schedule(const LocalNotification& notification) {
    // A phone drops notifications sent to a channel it does not know; so do we, loudly.
    if (!FindChannel(notification.channelId)) {
        Log::Warning("Notification refused: unknown channel \"" + notification.channelId + "\"");
        return -1;
    }
    LocalNotification entry = notification;
    if (entry.id <= 0) entry.id = nextId_;
    // Moves automatic ids past explicit ones: after an explicit id 7 the next automatic id is 8,
    // and an explicit 3 after that leaves the counter at 8.
    nextId_ = std::max(nextId_, entry.id + 1);
    std::erase_if(scheduled_, [&](const LocalNotification& n) { return n.id == entry.id; });
    Log::Info("Notification scheduled: #" + std::to_string(entry.id) + " \"" + entry.title +
              "\" at " + entry.fireTime.ToString());
    scheduled_.push_back(std::move(entry));
    return scheduled_.back().id;
}

void DesktopLocalNotifications::CancelAllScheduled() {
    scheduled_.clear();
    Log::Info("Notifications: all scheduled cancelled");
}

void DesktopLocalNotifications::CancelAllDisplayed() {
    displayed_.clear();
    Log::Info("Notifications: all displayed cancelled");
}

void DesktopLocalNotifications::DeliverDue(const LocalDateTime& now) {
    // Future entries go to the front and due ones to the back, each group in its old order; a
    // fireTime equal to now counts as due.
    auto due = std::stable_partition(scheduled_.begin(), scheduled_.end(),
                                     [&](const LocalNotification& n) { return n.fireTime > now; });
    for (auto it = due; it != scheduled_.end(); ++it) {
        Log::Info("Notification shown: #" + std::to_string(it->id) + " \"" + it->title + "\"");
        std::erase_if(displayed_, [&](const LocalNotification& n) { return n.id == it->id; });
        displayed_.push_back(std::move(*it));
    }
    scheduled_.erase(due, scheduled_.end());
}

}  // namespace sw
