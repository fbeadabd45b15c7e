/*
 * Advances the blade's timer by frame time, restarting it from 0 and dropping any excess.
 */
#include "game/stage/TrapKnife.h"

#include "engine/content/MessageRegistry.h"
#include "engine/core/Time.h"

SW_REGISTER_COMPONENT(TrapKnife)
SW_REGISTER_MESSAGE(TrapKnife, StartDown)

void TrapKnife::StartDown() {}

void TrapKnife::Update() {
    m_TimeCount += sw::Time::deltaTime();
    if (m_TimeCount > DownWait) m_TimeCount = 0.0f;
}
