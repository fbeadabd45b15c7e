/*
 * Checks calendar arithmetic on local times and the life of a desktop notification: its channel is
 * registered, it is scheduled, delivery moves it to the displayed list once due, and each list is
 * cancelled separately. The tests pass the current time in, so nothing waits on a real clock.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/DesktopLocalNotifications.h"

namespace {

// The default id 0 leaves the choice of id to the service. The channel is fixed to "daily", so a
// test must register that channel before scheduling can succeed.
sw::LocalNotification Reminder(const char* title, sw::LocalDateTime at, int id = 0) {
    sw::LocalNotification n;
    n.id = id;
    n.title = title;
    n.text = "Come back!";
    n.channelId = "daily";
    n.fireTime = at;
    return n;
}

}  // namespace

TEST(LocalDateTime, AddSecondsCrossesMonthAndYearEnds) {
    const sw::LocalDateTime jan{2024, 1, 31, 23, 59, 30};
    // 23:59:30 plus 60 seconds is 00:00:30 on the next day, which is also the next month.
    EXPECT_EQ(jan.AddSeconds(60), (sw::LocalDateTime{2024, 2, 1, 0, 0, 30}));
    EXPECT_EQ((sw::LocalDateTime{2023, 12, 31, 23, 0, 0}).AddSeconds(3600),
              (sw::LocalDateTime{2024, 1, 1, 0, 0, 0}));
    EXPECT_EQ(jan.ToString(), "2024-01-31 23:59:30");
    EXPECT_LT(jan, jan.AddSeconds(1));
}

TEST(DesktopLocalNotifications, RefusesUnknownChannels) {
    sw::DesktopLocalNotifications service;
    sw::LogCapture log;
    EXPECT_EQ(service.Schedule(Reminder("Hi", {2024, 5, 1, 19, 0, 0})), -1);
    EXPECT_TRUE(service.scheduled().empty());
    EXPECT_TRUE(
        log.Contains(sw::LogLevel::Warning, "Notification refused: unknown channel \"daily\""));
}

TEST(DesktopLocalNotifications, SchedulesDeliversAndCancels) {
    sw::DesktopLocalNotifications service;
    service.RegisterChannel({"daily", "Daily", "Reminders", sw::NotificationImportance::Default});
    // Registering the same channel id again updates the entry instead of adding a second one.
    service.RegisterChannel({"daily", "Daily", "Reminders", sw::NotificationImportance::High});
    ASSERT_EQ(service.channels().size(), 1u);
    EXPECT_EQ(service.channels()[0].importance, sw::NotificationImportance::High);

    const sw::LocalDateTime seven{2024, 5, 1, 19, 0, 0};
    const int a = service.Schedule(Reminder("A", seven));
    const int b = service.Schedule(Reminder("B", seven.AddSeconds(3600)));
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    // The same id again replaces the earlier notification.
    EXPECT_EQ(service.Schedule(Reminder("B2", seven.AddSeconds(7200), b)), b);
    ASSERT_EQ(service.scheduled().size(), 2u);

    // The clock is put at 19:01. A was due at 19:00 and moves over; B2 is due at 21:00 and stays.
    service.DeliverDue(seven.AddSeconds(60));
    ASSERT_EQ(service.displayed().size(), 1u);
    EXPECT_EQ(service.displayed()[0].title, "A");
    ASSERT_EQ(service.scheduled().size(), 1u);
    EXPECT_EQ(service.scheduled()[0].title, "B2");

    service.CancelAllScheduled();
    EXPECT_TRUE(service.scheduled().empty());
    EXPECT_EQ(service.displayed().size(), 1u);
    service.CancelAllDisplayed();
    EXPECT_TRUE(service.displayed().empty());
}
