#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

// A block template's stand-in for the background of the course it is built into: a template
// can name only its own objects, so a gate block binds its gates here, and each call is
// passed on to the background below the course's BackgroundRoot (the course whose StageData
// is above this object once the builder has moved the block's traps under the course's).
class StageBackgroundLink : public sw::Component {
    SW_COMPONENT(StageBackgroundLink)
public:
    void BGChangeGoodGate(sw::Component* sender);
    void BGChangeBadGate(sw::Component* sender);
    void ResetBackGrounds(sw::Component* sender);

    static void Reflect(sw::Fields<StageBackgroundLink>&) {}

private:
    void Pass(const char* message, sw::Component* sender) const;
};
