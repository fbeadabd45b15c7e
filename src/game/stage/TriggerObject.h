#pragma once

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// A trigger volume that forwards a named operation: when any collider enters it, Message is
// sent to every component of Target offering it, with this component as the argument (an
// error is logged when none does). Gates, door triggers and pole switches are these.
class TriggerObject : public sw::Component {
    SW_COMPONENT(TriggerObject)
public:
    sw::Ref<sw::GameObject> Target;
    std::string Message;

    static void Reflect(sw::Fields<TriggerObject>& f) {
        f.Field("Target", &TriggerObject::Target).Field("Message", &TriggerObject::Message);
    }

    void OnTriggerEnter(sw::Collider& other) override;
};
