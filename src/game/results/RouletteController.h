#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/coroutine/Coroutine.h"
#include "game/flow/BaseGameObject.h"
#include "game/results/RouletteHitRangeType.h"
#include "game/results/RouletteSetPlace.h"

namespace sw {
class Button;
class Image;
class Material;
class Text;
}  // namespace sw
class RouletteArrow;
class RouletteMultiText;

// The reward roulette of a cleared level: a needle swings over the dial's bands and the claim
// button offers the reward times the band under it for a rewarded video. The outcome goes to
// the game controller on the bus (claimed: the multiplied amount; declined: the base amount),
// each as a boxed int.
class RouletteController : public BaseGameObject {
    SW_COMPONENT(RouletteController)
public:
    static constexpr float _rotateAngleMax = 25.0f;
    static constexpr const char* _matNameCenterRange = "_RangeCenter";
    static constexpr const char* _matNameSemiCenterRange = "_RangeSemiCenter";
    static constexpr const char* _matNameAddColorAlpha = "_AddColorAlpha";
    static constexpr const char* kVideoPlacement = "double_mfzs";
    // The blink after a won video: the highlight rises and falls once per loop.
    static constexpr float kColorLoopTime = 0.25f;
    static constexpr int kColorLoopNum = 3;

    int32_t BaseCoins = 70;
    int32_t ResultCoins = 0;
    // Authored; replaced by the tuning values while the roulette bonus is enabled.
    int32_t MultiNumCenter = 0;
    int32_t MultiNumSemiCenter = 0;
    int32_t MultiNumEdge = 0;

    static void Reflect(sw::Fields<RouletteController>& f);

    // Shown with this reward: the needle swings again from the edge.
    void SetBaseCoin(int32_t coin);
    // Tuning, needle start, material band widths, labels and the decline amount.
    void Init();
    // The claim button: a rewarded video; when it is earned the needle stops and blinks.
    void StopRoulette();
    // The decline button: the base amount goes to the game controller.
    void OnClickNoThanks();
    // The end of the blink: the amount under the needle goes to the game controller.
    void StartAds();
    void ResetRoulette();
    // Starts the blink sequence.
    void StopColor();

    // The multiplier of the band at distance r (= |c|) from the centre.
    int32_t GetMultiNum(float r) const;
    // The needle's easing of the linear position p: fast through the centre, slow at the edges.
    static float CorrectPoint(float p);
    // A label's angle about the view axis, in degrees, for band widths c and s.
    static float MultiTextAngle(RouletteHitRangeType type, RouletteSetPlace place, float c,
                                float s);

    // State, read by tests and tools.
    float ArrowSpeed() const { return _arrowSpeed; }
    float GaugeRange() const { return _gaugeRange; }
    float ElapseTime() const { return _elapseTime; }
    bool Increase() const { return _increase; }
    float GaugeRangePoint() const { return _gaugeRangePoint; }
    float CorrectPointValue() const { return _correctPoint; }
    float HitRangeCenter() const { return _hitRangeCenter; }
    float HitRangeSemiCenter() const { return _hitRangeSemiCenter; }
    bool Working() const { return _working; }
    bool RouletteStop() const { return _rouletteStop; }
    bool IsBlinking() const;
    // The inspector's restart switch: the next frame restarts the roulette.
    bool Reset() const { return _reset; }
    void SetReset(bool value) { _reset = value; }
    // The authored buttons (null when missing), for tools that press them.
    sw::Button* ClaimButton() const;
    sw::Button* NoThanksButton() const;
    // The dial's own material copy; null until Init finds the dial's material.
    const std::shared_ptr<sw::Material>& RouletteMat() const { return _rouletteMat; }

    void Start() override;
    void Update() override;

private:
    void LoadRemoteConfig();
    void SetGaugeRange();
    void SetMultiText();
    void SetPlaceMultiTexts();
    void UpdateArrow(float deltaTime);
    void ShowClaimCoins();
    void EnsureMaterial();
    void SetAddColorAlpha(float alpha);
    void CancelBlink();
    sw::Coroutine StopColorCoroutine();

    // --- authored ---
    sw::Ref<sw::Image> _rouletteBody;
    sw::Ref<RouletteArrow> _arrow;
    sw::Ref<sw::Button> _claimButton;
    sw::Ref<sw::Button> _noThanksButton;
    sw::Ref<sw::Text> _textClaimButton;
    sw::Ref<sw::Text> _noThanksBtnText;
    std::vector<sw::Ref<RouletteMultiText>> _multiTexts;

    float _hitRangeCenter = 0.3f;
    float _hitRangeSemiCenter = 0.4f;
    float _arrowSpeed = 1.0f;
    float _gaugeRange = 2.0f;
    float _elapseTime = 0.0f;
    bool _increase = true;
    float _gaugeRangePoint = 0.0f;
    float _correctPoint = 0.0f;
    bool _working = true;
    bool _rouletteStop = false;
    bool _reset = false;
    std::shared_ptr<sw::Material> _rouletteMat;

    // The amount the claim label shows, so it is only rewritten when it changes.
    int32_t m_shownClaimCoins = 0;
    bool m_claimShown = false;
    sw::CoroutineHandle m_blink;
};
