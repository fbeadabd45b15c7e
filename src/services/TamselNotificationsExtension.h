#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/LocalDateTime.h"

// The notifications extension the Android scheduler hands its daily trigger to. No
// repeating-trigger service is attached, so its operations deliver nothing; the last daily
// trigger asked for is kept (with the time it would next fire) for the debug tools and tests.
// Placed with the services root in the first scene.
class TamselNotificationsExtension : public sw::Component {
    SW_COMPONENT(TamselNotificationsExtension)
public:
    // The daily trigger as it was asked for.
    struct TimeIntervalTrigger {
        std::string title;
        std::vector<std::string> messages;
        int minute = 0;
        int hour = 0;
        sw::LocalDateTime nextFireTime;
    };

    // The latest extension created; null once it is destroyed.
    static TamselNotificationsExtension* instance() { return s_instance.Get(); }

    void Awake() override;

    void NotificationOptions(const std::string& Channel, int badgeCount, bool enableVibration,
                             bool enableLights);
    void AndroidNotificationTimeIntervalTrigger(const std::string& title,
                                                const std::vector<std::string>& messages,
                                                int minute, int hour);
    void StopNotificationTimeIntervalTrigger();
    void CancelNotifications();

    // The last trigger asked for since the last stop.
    const std::optional<TimeIntervalTrigger>& requestedTrigger() const { return m_requested; }

    // The first moment after `now` whose wall-clock time is hour:minute: today when that is
    // still ahead, else tomorrow (month and year ends included).
    static sw::LocalDateTime NextTriggerTime(const sw::LocalDateTime& now, int hour, int minute);

    static void Reflect(sw::Fields<TamselNotificationsExtension>&) {}

private:
    std::optional<TimeIntervalTrigger> m_requested;

    static inline sw::Ref<TamselNotificationsExtension> s_instance;
};
