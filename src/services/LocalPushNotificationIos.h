#pragma once

#include "engine/content/ComponentRegistry.h"
#include "services/LocalPushNotificationBase.h"

// The iOS scheduler: the base behaviour only (the reminder is logged, nothing is sent).
class LocalPushNotificationIos : public LocalPushNotificationBase {
    SW_COMPONENT(LocalPushNotificationIos)
public:
    static void Reflect(sw::Fields<LocalPushNotificationIos>& f) { ReflectBase(f); }
};
