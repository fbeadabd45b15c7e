#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Toggle.h"

// Holds one toggle for authoring; it does nothing of its own.
class togleCtr : public sw::Component {
    SW_COMPONENT(togleCtr)
public:
    sw::Ref<sw::Toggle> m_togle;

    static void Reflect(sw::Fields<togleCtr>& f) { f.Field("m_togle", &togleCtr::m_togle); }
};
