#pragma once

// What the services root asks of a notification scheduler component: schedule the daily
// reminder at the tuned notification time. The schedulers implement it.
class ILocalPushNotification {
public:
    virtual ~ILocalPushNotification() = default;
    virtual void AddCalenderTrigger() = 0;
};
