#pragma once

#include <string>
#include <vector>

#include "engine/content/MessageRegistry.h"
#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace sw {

// One authored entry of an event list: the object to call and the operation's name, as
// {"Target": "Background", "Message": "BGChangeGoodGate"}.
struct MessageBinding {
    Ref<GameObject> Target;
    std::string Message;

    static void Reflect(Fields<MessageBinding>& f) {
        f.Field("Target", &MessageBinding::Target).Field("Message", &MessageBinding::Message);
    }

    // Sends the message (an unset or destroyed target does nothing).
    void Invoke(Component* argument = nullptr) const {
        if (GameObject* go = Target.Get()) MessageRegistry::Send(*go, Message, argument);
    }

    // Every binding of a list, in order.
    static void InvokeAll(const std::vector<MessageBinding>& list, Component* argument = nullptr) {
        for (const MessageBinding& b : list) b.Invoke(argument);
    }
};

}  // namespace sw
