/*
 * Looks up the animator once in Awake and plays its states by name; with no animator both messages
 * do nothing.
 */
#include "game/stage/Door.h"

#include "engine/content/MessageRegistry.h"

SW_REGISTER_COMPONENT(Door)
SW_REGISTER_MESSAGE(Door, Open)
SW_REGISTER_MESSAGE(Door, Initialize)

void Door::Awake() {
    m_Animator.Reset(GetComponent<sw::Animator>());
}

void Door::Open() {
    if (sw::Animator* a = m_Animator.Get()) a->Play("Open");
}

void Door::Initialize() {
    if (sw::Animator* a = m_Animator.Get()) a->Play("Idle");
}
