#pragma once

#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/coroutine/Coroutine.h"
#include "game/results/UIResult_DisplayObjSetting.h"

namespace sw {
class GameObject;
}

// Hides its objects and reveals each after its own delay, so the result panel builds up.
// All reveals of one call share one clock: every running reveal adds the frame's duration
// to it, so with k reveals waiting the clock runs k times as fast.
class UIResult_DisplayObj : public sw::Component {
    SW_COMPONENT(UIResult_DisplayObj)
public:
    std::vector<UIResult_DisplayObjSetting> UIResult_DisplayObjs;

    static void Reflect(sw::Fields<UIResult_DisplayObj>& f);

    // Deactivates every entry's object, enabled or not.
    void HideObject();
    // Starts one reveal per enabled entry, in list order.
    void DisplayObject();
    void EnableDisplayObjectAll();
    void DisableDisplayObjectAll();
    // Every entry whose object is `obj`.
    void EnableDisplayObject(const sw::GameObject* obj);
    void DisableDisplayObject(const sw::GameObject* obj);

    float ProgressTime() const { return _progressTime; }

private:
    sw::Coroutine DisplayCoroutine(sw::Ref<sw::GameObject> item, float time);
    void SetEnable(const sw::GameObject* obj, bool enable);

    float _progressTime = 0.0f;
};
