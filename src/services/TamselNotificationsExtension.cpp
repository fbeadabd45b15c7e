/*
 * Remembers the latest daily notification request and works out when it would next fire.
 */
#include "services/TamselNotificationsExtension.h"

SW_REGISTER_COMPONENT(TamselNotificationsExtension)

namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;
constexpr int kNoon = 12;

}  // namespace

void TamselNotificationsExtension::Awake() {
    s_instance.Reset(this);
}

void TamselNotificationsExtension::NotificationOptions(const std::string&, int, bool, bool) {}

void TamselNotificationsExtension::AndroidNotificationTimeIntervalTrigger(
    const std::string& title, const std::vector<std::string>& messages, int minute, int hour) {
    // Nothing is delivered: no repeating-trigger service is attached.
    m_requested = TimeIntervalTrigger{title, messages, minute, hour,
                                      NextTriggerTime(sw::LocalDateTime::Now(), hour, minute)};
}

void TamselNotificationsExtension::StopNotificationTimeIntervalTrigger() {
    m_requested.reset();
}

void TamselNotificationsExtension::CancelNotifications() {}

sw::LocalDateTime TamselNotificationsExtension::NextTriggerTime(const sw::LocalDateTime& now,
                                                                int hour, int minute) {
    sw::LocalDateTime next = now;
    next.hour = hour;
    next.minute = minute;
    next.second = 0;
    // The comparison is strict: asked at exactly 9:00:00 for 9:00, the answer is tomorrow.
    if (next > now) return next;
    // Tomorrow's date from noon, a day on: no daylight-saving shift moves noon off its day.
    sw::LocalDateTime noon = now;
    noon.hour = kNoon;
    noon.minute = 0;
    noon.second = 0;
    // From 31 January 20:00, noon plus 86400 seconds lands on 1 February, between 11:00 and 13:00
    // even across a one-hour clock change; the wanted time then overwrites the clock fields.
    next = noon.AddSeconds(kSecondsPerDay);
    next.hour = hour;
    next.minute = minute;
    next.second = 0;
    return next;
}
