#pragma once

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/Component.h"

// Placed in the scenes: creates the services root from its template when there is none, and
// keeps the daily notification in step with the tuned notification time.
class CheckThridParty : public sw::Component {
    SW_COMPONENT(CheckThridParty)
public:
    // The services root's template.
    sw::TemplateRef manager;
    std::string currentNotificationTime;

    void Start() override;
    void LateUpdate() override;

    static void Reflect(sw::Fields<CheckThridParty>& f) {
        f.Field("manager", &CheckThridParty::manager);
    }

private:
    void ScheduleDailyNotification();
};
