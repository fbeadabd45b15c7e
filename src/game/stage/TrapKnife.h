#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

// A blade trap. The harm comes from its collider's "Trap" tag; this component only keeps a
// timer that wraps after DownWait, and StartDown is a message target that does nothing.
class TrapKnife : public sw::Component {
    SW_COMPONENT(TrapKnife)
public:
    sw::Ref<sw::Collider> Collider;
    sw::Ref<sw::Transform> Target;
    float DownWait = 1.5f;
    float DownTime = 0.2f;
    float DownHight = 2.0f;
    float m_TimeCount = 0.0f;

    static void Reflect(sw::Fields<TrapKnife>& f) {
        f.Field("Collider", &TrapKnife::Collider)
            .Field("Target", &TrapKnife::Target)
            .Field("DownWait", &TrapKnife::DownWait)
            .Field("DownTime", &TrapKnife::DownTime)
            .Field("DownHight", &TrapKnife::DownHight);
    }

    void StartDown();

    void Update() override;
};
