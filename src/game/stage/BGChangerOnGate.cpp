/*
 * Changes the background at a gate through a white-out and puts the first one back on reset.
 * InitMats collects the materials of the three backgrounds once, and later steps only recolour
 * those lists and switch the objects. A gate message starts StartBGChange, which runs a fade on
 * the base, waits, then swaps the objects and fades the new one in. The three coroutine handles
 * are kept so that ResetBackGrounds can stop a change at any stage.
 */
#include "game/stage/BGChangerOnGate.h"

#include <algorithm>

#include "data/DebugOptions.h"
#include "engine/content/MessageRegistry.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

SW_REGISTER_COMPONENT(BGChangerOnGate)
SW_REGISTER_MESSAGE(BGChangerOnGate, BGChangeGoodGate)
SW_REGISTER_MESSAGE(BGChangerOnGate, BGChangeBadGate)
SW_REGISTER_MESSAGE(BGChangerOnGate, ResetBackGrounds)

namespace {

void SetActiveIfSet(const sw::Ref<sw::GameObject>& obj, bool active) {
    if (sw::GameObject* go = obj.Get()) go->SetActive(active);
}

}  // namespace

void BGChangerOnGate::Start() {
    InitMats();
}

void BGChangerOnGate::InitMats() {
    // Shown first, so the renderers below them are found.
    SetActiveIfSet(_baseBG, true);
    SetActiveIfSet(_goodGateBG, true);
    SetActiveIfSet(_badGateBG, true);
    _baseBGMats = GetMatsInObj(_baseBG.Get());
    _goodBGMats = GetMatsInObj(_goodGateBG.Get());
    _badBGMats = GetMatsInObj(_badGateBG.Get());
    ResetColors();
    ShowStartBackgrounds();
}

void BGChangerOnGate::ResetColors() {
    // The base starts with alpha 0, the clear end of its fade, while the gate backgrounds start in
    // the white-out colour they appear from.
    TrySetColorToMats(_baseBGMats, _colorName, sw::Color(1.0f, 1.0f, 1.0f, 0.0f));
    TrySetColorToMats(_goodBGMats, _colorName, _whiteOutColor);
    TrySetColorToMats(_badBGMats, _colorName, _whiteOutColor);
}

void BGChangerOnGate::ShowStartBackgrounds() {
    SetActiveIfSet(_baseBG, true);
    SetActiveIfSet(_goodGateBG, false);
    SetActiveIfSet(_badGateBG, false);
}

// The option is read at each gate, so switching it during a run takes effect at the next one.
void BGChangerOnGate::BGChangeGoodGate() {
    _flagDebugMenu = DebugOptions::Current().PassGateAndBGChange;
    if (!_flagDebugMenu) return;
    _mainCoroutine = StartCoroutine(StartBGChange(_goodGateBG, _goodBGMats, _colorName));
}

void BGChangerOnGate::BGChangeBadGate() {
    _flagDebugMenu = DebugOptions::Current().PassGateAndBGChange;
    if (!_flagDebugMenu) return;
    _mainCoroutine = StartCoroutine(StartBGChange(_badGateBG, _badBGMats, _colorName));
}

void BGChangerOnGate::ResetBackGrounds() {
    // All three are stopped before the colours are reset. A fade still running would overwrite
    // them, and the main one would bring up the gate background after its wait.
    if (_mainCoroutine) StopCoroutine(_mainCoroutine);
    if (_baseBGCoroutine) StopCoroutine(_baseBGCoroutine);
    if (_appearBGCoroutine) StopCoroutine(_appearBGCoroutine);
    _mainCoroutine = {};
    _baseBGCoroutine = {};
    _appearBGCoroutine = {};
    ResetColors();
    ShowStartBackgrounds();
}

sw::Coroutine BGChangerOnGate::StartBGChange(
    sw::Ref<sw::GameObject> _appearObj,
    const std::vector<std::shared_ptr<sw::Material>>& _appearMats, std::string_view _paraName) {
    // Runs alongside this coroutine, so the wait below has to cover the fade itself. With a fade
    // of 0.5 and a white-out of 0.2, the swap comes after 0.7 seconds.
    _baseBGCoroutine = StartCoroutine(
        SetColorMatsWithTime(_baseBGMats, _paraName, _whiteOutColor, _fadeInTime, false));
    co_await sw::WaitForSeconds(_fadeInTime + _whiteOutTime);
    // The new background is switched on before the base goes off, with no wait between, so no
    // frame is left without a background.
    SetActiveIfSet(_appearObj, true);
    _appearBGCoroutine = StartCoroutine(
        SetColorMatsWithTime(_appearMats, _paraName, _whiteOutColor, _fadeInTime, true));
    SetActiveIfSet(_baseBG, false);
}

sw::Coroutine BGChangerOnGate::SetColorMatsWithTime(
    const std::vector<std::shared_ptr<sw::Material>>& _mats, std::string_view _paraName,
    sw::Color _color, float _time, bool _colorReverseFlag) {
    // Also keeps the division below from a zero time; the colours then stay as they are.
    if (!(_time > 0.0f)) co_return;
    float progress = 0.0f;
    sw::Color color = _color;
    while (true) {
        // The list is read again after each wait, so it must outlive the coroutine; callers pass
        // lists held by the component.
        co_await sw::WaitForNextFrame();
        // Capped at _time, so the last step lands exactly on t = 1. With _time 0.5 and a frame of
        // 0.1, the first alpha is 0.2, or 0.8 when reversed.
        progress = std::min(progress + sw::Time::deltaTime(), _time);
        const float t = progress / _time;
        color.a = _colorReverseFlag ? 1.0f - t : t;
        TrySetColorToMats(_mats, _paraName, color);
        if (progress >= _time) break;
    }
}

sw::Coroutine BGChangerOnGate::SetActiveObjWithDelay(sw::Ref<sw::GameObject> _obj, float _delayTime,
                                                     bool _flag) {
    // The object is looked up only after the delay, so one that is gone by then is skipped.
    co_await sw::WaitForSeconds(_delayTime);
    SetActiveIfSet(_obj, _flag);
}

std::vector<std::shared_ptr<sw::Material>> BGChangerOnGate::GetMatsInObj(sw::GameObject* _rootObj) {
    std::vector<std::shared_ptr<sw::Material>> mats;
    if (!_rootObj) return mats;
    for (sw::MeshRenderer* r : _rootObj->GetComponentsInChildren<sw::MeshRenderer>(false)) {
        // Shared pointers are copied, which keeps the materials alive with the list. One used by
        // two renderers appears twice and is just set twice.
        const auto& own = r->materials();
        mats.insert(mats.end(), own.begin(), own.end());
    }
    return mats;
}

void BGChangerOnGate::TrySetColorToMats(const std::vector<std::shared_ptr<sw::Material>>& _mats,
                                        std::string_view _paraName, const sw::Color& _color) {
    for (const auto& m : _mats) TrySetColor(m.get(), _paraName, _color);
}

void BGChangerOnGate::TrySetColor(sw::Material* _mat, std::string_view _paraName,
                                  const sw::Color& _color) {
    // Materials without the property are skipped, so a background may mix shaders.
    if (_mat && _mat->HasProperty(_paraName)) _mat->SetColor(_paraName, _color);
}
