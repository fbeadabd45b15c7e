#pragma once

#include "engine/animation/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/flow/IBaseGameObject.h"

// A door that swings open when the runner comes near (Open is sent by a trigger ahead of
// it). Its animator plays "Idle" (closed) and "Open".
class Door : public sw::Component, public IBaseGameObject {
    SW_COMPONENT(Door)
public:
    void Open();
    // Closed again.
    void Initialize() override;

    void Awake() override;

private:
    sw::Ref<sw::Animator> m_Animator;
};
