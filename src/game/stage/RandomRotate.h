#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

// Jitters its object every frame: a random turn of up to +-range degrees about its own up
// axis, then another about its own right axis.
class RandomRotate : public sw::Component {
    SW_COMPONENT(RandomRotate)
public:
    float range = 10.0f;

    static void Reflect(sw::Fields<RandomRotate>& f) { f.Field("range", &RandomRotate::range); }

    void Update() override;
};
