#include "services/CheckThridParty.h"

#include "data/Config.h"
#include "data/ConfigData.h"
#include "data/DefaultValueAttribute.h"
#include "data/StaticValues.h"
#include "engine/core/Log.h"
#include "services/ThirdPartyManager.h"

SW_REGISTER_COMPONENT(CheckThridParty)

namespace {

// Read every frame: without a config store the declared default, without its warning.
std::string NotificationTime() {
    if (!ConfigData::Instance())
        return DefaultValueAttribute::GetDefaultValue<std::string>(Config::NotificationTime);
    return ConfigData::GetValue<std::string>(Config::NotificationTime);
}

}  // namespace

void CheckThridParty::Start() {
    if (!StaticValues::ThirdPartyManager()) {
        if (!manager.IsSet()) {
            sw::Log::Error("CheckThridParty: no services root template is set");
            return;
        }
        manager.Instantiate();
        return;
    }
    currentNotificationTime = NotificationTime();
    ScheduleDailyNotification();
}

void CheckThridParty::LateUpdate() {
    // Until a root exists there is nothing to schedule with; the change is picked up then.
    if (!StaticValues::ThirdPartyManager()) return;
    std::string time = NotificationTime();
    if (time == currentNotificationTime) return;
    currentNotificationTime = std::move(time);
    ScheduleDailyNotification();
}

void CheckThridParty::ScheduleDailyNotification() {
    ILocalPushNotification* scheduler = StaticValues::ThirdPartyManager()->Notification();
    if (!scheduler) {
        sw::Log::Warning("CheckThridParty: the services root has no notification scheduler");
        return;
    }
    scheduler->AddCalenderTrigger();
}
