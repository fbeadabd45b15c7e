/*
 * Relays a collider's entry to Target as a message; without a Target, entries do nothing.
 */
#include "game/stage/TriggerObject.h"

#include "engine/content/MessageRegistry.h"

SW_REGISTER_COMPONENT(TriggerObject)

void TriggerObject::OnTriggerEnter(sw::Collider& other) {
    (void)other;
    sw::GameObject* target = Target.Get();
    if (!target) return;
    sw::MessageRegistry::Send(*target, Message, this, sw::SendMessageOptions::RequireReceiver);
}
