/*
 * Adds up frame time until AliveTime is reached; an AliveTime of 0 ends the object at its first
 * Update.
 */
#include "game/stage/DestroyFromTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

SW_REGISTER_COMPONENT(DestroyFromTime)

void DestroyFromTime::Update() {
    m_TimeCount += sw::Time::deltaTime();
    if (m_TimeCount >= AliveTime && !gameObject()->IsDestroyRequested()) sw::Destroy(gameObject());
}
