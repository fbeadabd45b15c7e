#pragma once

#include <vector>

#include "engine/platform/ILocalNotifications.h"

namespace sw {

// Keeps notifications in memory and logs them; DeliverDue plays the part of the clock
// that would put them on the phone's screen.
class DesktopLocalNotifications : public ILocalNotifications {
public:
    void RegisterChannel(const NotificationChannel& channel) override;
    int Schedule(const LocalNotification& notification) override;
    void CancelAllScheduled() override;
    void CancelAllDisplayed() override;

    // Moves every scheduled notification whose time has come to the displayed list.
    void DeliverDue(const LocalDateTime& now);

    const std::vector<NotificationChannel>& channels() const { return channels_; }
    const std::vector<LocalNotification>& scheduled() const { return scheduled_; }
    const std::vector<LocalNotification>& displayed() const { return displayed_; }
    const NotificationChannel* FindChannel(const std::string& id) const;

private:
    std::vector<NotificationChannel> channels_;
    std::vector<LocalNotification> scheduled_;
    std::vector<LocalNotification> displayed_;
    int nextId_ = 1;
};

}  // namespace sw
