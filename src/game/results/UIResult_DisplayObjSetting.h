#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// One entry of the result panel's timed display list.
struct UIResult_DisplayObjSetting {
    sw::Ref<sw::GameObject> DisplayObj;
    // Seconds on the list's shared reveal clock.
    float DisplayTime = 0.0f;
    // Whether the entry takes part in the next reveal.
    bool Enable = true;

    static void Reflect(sw::Fields<UIResult_DisplayObjSetting>& f) {
        f.Field("DisplayObj", &UIResult_DisplayObjSetting::DisplayObj)
            .Field("DisplayTime", &UIResult_DisplayObjSetting::DisplayTime)
            .Field("Enable", &UIResult_DisplayObjSetting::Enable);
    }
};
