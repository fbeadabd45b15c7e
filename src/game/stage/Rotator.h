#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

// Turns its object about the vertical axis at Speed degrees per second.
class Rotator : public sw::Component {
    SW_COMPONENT(Rotator)
public:
    float Speed = 0.0f;

    static void Reflect(sw::Fields<Rotator>& f) { f.Field("Speed", &Rotator::Speed); }

    void Update() override;
};
