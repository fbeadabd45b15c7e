#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

// The view side of the advertisement controller; no advertisement network draws anything.
class AppLovinPresenter : public sw::Component {
    SW_COMPONENT(AppLovinPresenter)
public:
    void Init() {}
};
