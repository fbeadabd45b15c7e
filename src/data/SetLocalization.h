/*
 * Makes SetLocalizationBase, whose constructor is protected, usable as a component by adding
 * registration and field names. The insets and the shadow offset are not listed because Awake
 * works them out from the listed fields.
 */
#pragma once

#include "data/SetLocalizationBase.h"
#include "engine/content/ComponentRegistry.h"

class SetLocalization : public SetLocalizationBase {
    SW_COMPONENT(SetLocalization)
public:
    static void Reflect(sw::Fields<SetLocalization>& f) {
        f.Field("localization", &SetLocalization::localization)
            .Field("mainText", &SetLocalization::mainText)
            .Field("outlineText", &SetLocalization::outlineText)
            .Field("castShadowText", &SetLocalization::castShadowText)
            .Field("castShadowDistance", &SetLocalization::castShadowDistance)
            .Field("image", &SetLocalization::image);
    }
};
