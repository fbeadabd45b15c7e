#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

// The view side of the analytics controller; it shows nothing.
class FirebasePresenter : public sw::Component {
    SW_COMPONENT(FirebasePresenter)
public:
    void Init() {}
};
