/*
 * Reveals a list of objects one after another by running a coroutine for each enabled entry. The
 * Enable flags choose who takes part and are read when DisplayObject starts the reveals, so
 * changing one later does not stop a reveal under way. The running coroutines share _progressTime,
 * which ties their timing together.
 */
#include "game/results/UIResult_DisplayObj.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

SW_REGISTER_COMPONENT(UIResult_DisplayObj)

void UIResult_DisplayObj::Reflect(sw::Fields<UIResult_DisplayObj>& f) {
    f.Field("UIResult_DisplayObjs", &UIResult_DisplayObj::UIResult_DisplayObjs);
}

void UIResult_DisplayObj::HideObject() {
    for (UIResult_DisplayObjSetting& entry : UIResult_DisplayObjs)
        if (sw::GameObject* obj = entry.DisplayObj.Get()) obj->SetActive(false);
}

void UIResult_DisplayObj::DisplayObject() {
    for (UIResult_DisplayObjSetting& entry : UIResult_DisplayObjs)
        if (entry.Enable) StartCoroutine(DisplayCoroutine(entry.DisplayObj, entry.DisplayTime));
}

void UIResult_DisplayObj::EnableDisplayObjectAll() {
    for (UIResult_DisplayObjSetting& entry : UIResult_DisplayObjs) entry.Enable = true;
}

void UIResult_DisplayObj::DisableDisplayObjectAll() {
    for (UIResult_DisplayObjSetting& entry : UIResult_DisplayObjs) entry.Enable = false;
}

void UIResult_DisplayObj::EnableDisplayObject(const sw::GameObject* obj) {
    SetEnable(obj, true);
}

void UIResult_DisplayObj::DisableDisplayObject(const sw::GameObject* obj) {
    SetEnable(obj, false);
}

void UIResult_DisplayObj::SetEnable(const sw::GameObject* obj, bool enable) {
    // The search does not stop at the first match, because one object may be listed in several
    // entries.
    for (UIResult_DisplayObjSetting& entry : UIResult_DisplayObjs)
        if (entry.DisplayObj.Get() == obj) entry.Enable = enable;
}

sw::Coroutine UIResult_DisplayObj::DisplayCoroutine(sw::Ref<sw::GameObject> item, float time) {
    // Every reveal restarts the shared clock, and each one still waiting advances it.
    _progressTime = 0.0f;
    if (sw::GameObject* obj = item.Get()) obj->SetActive(false);
    // The test admits equality, so a delay of 0 still enters the loop and the object appears after
    // one frame's wait.
    while (_progressTime <= time) {
        co_await sw::WaitForNextFrame();
        // With two reveals waiting and a frame of 0.1 seconds, the clock gains 0.2 in that frame,
        // so delays are reached sooner than in real seconds.
        _progressTime += sw::Time::deltaTime();
        if (_progressTime >= time)
            if (sw::GameObject* obj = item.Get()) obj->SetActive(true);
    }
}
