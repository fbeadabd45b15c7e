#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/coroutine/Coroutine.h"
#include "engine/render/Material.h"

// Swaps a course's background when a gate is passed: the current background washes out to
// white through its materials' "_ADDColor" alpha, holds, and the gate's background fades
// in from white. Only while the developer option PassGateAndBGChange is on. The three
// public operations are reached by name from the gates' event bindings.
class BGChangerOnGate : public sw::Component {
    SW_COMPONENT(BGChangerOnGate)
public:
    static constexpr std::string_view _colorName = "_ADDColor";

    sw::Ref<sw::GameObject> _baseBG;
    sw::Ref<sw::GameObject> _goodGateBG;
    sw::Ref<sw::GameObject> _badGateBG;
    // Wash-out ramp of the old background, and (our choice) the fade back of the new one.
    float _fadeInTime = 0.3f;
    // Carried for authoring; the swap does not read it.
    float _fadeOutTime = 0.9f;
    // Hold at full white before the new background appears.
    float _whiteOutTime = 0.2f;
    // RGB is the wash colour; the ramps drive the alpha.
    sw::Color _whiteOutColor{1.0f, 1.0f, 1.0f, 1.0f};

    std::vector<std::shared_ptr<sw::Material>> _baseBGMats;
    std::vector<std::shared_ptr<sw::Material>> _goodBGMats;
    std::vector<std::shared_ptr<sw::Material>> _badBGMats;
    // PassGateAndBGChange as read at the last gate.
    bool _flagDebugMenu = false;

    static void Reflect(sw::Fields<BGChangerOnGate>& f) {
        f.Field("_baseBG", &BGChangerOnGate::_baseBG)
            .Field("_goodGateBG", &BGChangerOnGate::_goodGateBG)
            .Field("_badGateBG", &BGChangerOnGate::_badGateBG)
            .Field("_fadeInTime", &BGChangerOnGate::_fadeInTime)
            .Field("_fadeOutTime", &BGChangerOnGate::_fadeOutTime)
            .Field("_whiteOutTime", &BGChangerOnGate::_whiteOutTime)
            .Field("_whiteOutColor", &BGChangerOnGate::_whiteOutColor);
    }

    void BGChangeGoodGate();
    void BGChangeBadGate();
    // Stops the running swap and ramps, and restores the start state.
    void ResetBackGrounds();

    // Gathers the backgrounds' materials and sets the start state; runs when first active.
    void InitMats();

    // The swap: wash out the base, wait, show the appearing background fading in.
    sw::Coroutine StartBGChange(sw::Ref<sw::GameObject> _appearObj,
                                const std::vector<std::shared_ptr<sw::Material>>& _appearMats,
                                std::string_view _paraName);
    // Ramps the property's alpha 0 -> 1 over _time (1 -> 0 when reversed), one step a frame.
    sw::Coroutine SetColorMatsWithTime(const std::vector<std::shared_ptr<sw::Material>>& _mats,
                                       std::string_view _paraName, sw::Color _color, float _time,
                                       bool _colorReverseFlag);
    sw::Coroutine SetActiveObjWithDelay(sw::Ref<sw::GameObject> _obj, float _delayTime, bool _flag);

    // Own materials of every active mesh renderer on and below the object, in hierarchy
    // order (skinned renderers would follow; the engine has none); empty for no object.
    static std::vector<std::shared_ptr<sw::Material>> GetMatsInObj(sw::GameObject* _rootObj);
    static void TrySetColorToMats(const std::vector<std::shared_ptr<sw::Material>>& _mats,
                                  std::string_view _paraName, const sw::Color& _color);
    // Only if the material has the property.
    static void TrySetColor(sw::Material* _mat, std::string_view _paraName,
                            const sw::Color& _color);

    void Start() override;

    sw::CoroutineHandle mainCoroutine() const { return _mainCoroutine; }

private:
    void ResetColors();
    void ShowStartBackgrounds();

    sw::CoroutineHandle _mainCoroutine;
    sw::CoroutineHandle _baseBGCoroutine;
    sw::CoroutineHandle _appearBGCoroutine;
};
