/*
 * Runs the reward roulette from swing to payout. Each frame while _working is set, Update moves
 * the needle, eases its position, picks the band's multiplier and stores the product in
 * ResultCoins. A successful video freezes that amount and starts the blink, whose end sends it as
 * an event; declining sends BaseCoins directly. SetBaseCoin and ResetRoulette cancel a running
 * blink and go through Init, which reloads the tuning before the dial and labels are set from it.
 */
#include "game/results/RouletteController.h"

#include <algorithm>
#include <any>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include <glm/glm.hpp>

#include "data/OptionSetting.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/coroutine/CoroutineScheduler.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameEventType.h"
#include "game/results/RouletteArrow.h"
#include "game/results/RouletteMultiText.h"
#include "publisher/AdType.h"
#include "publisher/SdkController.h"

namespace {

// Label angle offsets that keep the numbers clear of the band borders.
constexpr float kSemiCenterTextOffset = 0.015f;
constexpr float kEdgeTextOffset = 0.01f;

// Room for "x" and any 32-bit integer.
using NumberText = std::array<char, 16>;

// The returned view points into `buffer`, so the buffer must outlive its use. No terminator is
// written; the length comes from where std::to_chars stopped.
std::string_view FormatNumber(NumberText& buffer, int32_t value, bool times = false) {
    char* begin = buffer.data();
    char* out = begin;
    if (times) *out++ = 'x';
    out = std::to_chars(out, buffer.data() + buffer.size(), value).ptr;
    return {begin, static_cast<size_t>(out - begin)};
}

void SetLabel(const sw::Ref<sw::Text>& label, int32_t value) {
    if (sw::Text* text = label.Get()) {
        NumberText buffer;
        text->SetText(FormatNumber(buffer, value));
    }
}

}  // namespace

void RouletteController::Reflect(sw::Fields<RouletteController>& f) {
    using R = RouletteController;
    f.Field("_rouletteBody", &R::_rouletteBody)
        .Field("_arrow", &R::_arrow)
        .Field("_claimButton", &R::_claimButton)
        .Field("_noThanksButton", &R::_noThanksButton)
        .Field("_textClaimButton", &R::_textClaimButton)
        .Field("_noThanksBtnText", &R::_noThanksBtnText)
        .Field("_multiTexts", &R::_multiTexts)
        .Field("BaseCoins", &R::BaseCoins)
        .Field("ResultCoins", &R::ResultCoins)
        .Field("MultiNumCenter", &R::MultiNumCenter)
        .Field("MultiNumSemiCenter", &R::MultiNumSemiCenter)
        .Field("MultiNumEdge", &R::MultiNumEdge)
        .Field("_hitRangeCenter", &R::_hitRangeCenter)
        .Field("_hitRangeSemiCenter", &R::_hitRangeSemiCenter)
        .Field("_arrowSpeed", &R::_arrowSpeed)
        .Field("_gaugeRange", &R::_gaugeRange)
        .Field("_reset", &R::_reset);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void RouletteController::Start() {
    Init();
    // The click handlers hold a reference and look it up on each click, so a click after the
    // controller is gone does nothing.
    const sw::Ref<RouletteController> self(this);
    if (sw::Button* claim = _claimButton.Get()) {
        claim->onClick.Add([self] {
            if (RouletteController* r = self.Get()) r->StopRoulette();
        });
        // Asked once: later results reuse this answer.
        claim->gameObject()->SetActive(SdkController::adReady(AdType::Video, kVideoPlacement));
    }
    if (sw::Button* noThanks = _noThanksButton.Get()) {
        noThanks->onClick.Add([self] {
            if (RouletteController* r = self.Get()) r->OnClickNoThanks();
        });
    }
}

void RouletteController::Update() {
    // Handled before the needle moves, so the restarted swing already advances in this frame.
    if (_reset) {
        _reset = false;
        ResetRoulette();
    }
    if (_working) UpdateArrow(sw::Time::deltaTime());
}

// ---------------------------------------------------------------------------------------------
// Operations

void RouletteController::SetBaseCoin(int32_t coin) {
    // Set before Init, which writes BaseCoins to the decline label. ResultCoins holds the plain
    // reward until the first needle step multiplies it.
    BaseCoins = coin;
    ResultCoins = coin;
    _working = true;
    _rouletteStop = false;
    CancelBlink();
    Init();
}

void RouletteController::Init() {
    // Comes first: the band widths, multiplier texts and label angles set below are all read from
    // the values it loads.
    LoadRemoteConfig();
    // Zero elapsed time on a rising sweep is position -1, the negative end of the swing.
    _elapseTime = 0.0f;
    _increase = true;
    EnsureMaterial();
    if (RouletteArrow* arrow = _arrow.Get()) arrow->Init(_rotateAngleMax);
    SetGaugeRange();
    SetMultiText();
    SetPlaceMultiTexts();
    SetLabel(_noThanksBtnText, BaseCoins);
}

// Restarts the swing with the same BaseCoins; ResultCoins is worked out again by the next needle
// step.
void RouletteController::ResetRoulette() {
    _working = true;
    _rouletteStop = false;
    CancelBlink();
    Init();
}

void RouletteController::StopRoulette() {
    const sw::Ref<RouletteController> self(this);
    // Nothing is stopped when the video is requested: _working stays set until it succeeds, so the
    // amount won is the one under the needle at that moment. A failed video leaves the swing as it
    // was.
    SdkController::creatVideoAd(kVideoPlacement, [self](bool success) {
        RouletteController* r = self.Get();
        // _rouletteStop lets the first success through and drops later ones until a restart, so
        // one result cannot start a second payout.
        if (!success || !r || r->_rouletteStop) return;
        r->_rouletteStop = true;
        // With the needle halted, ResultCoins no longer changes and StartAds can send it after the
        // blink.
        r->_working = false;
        r->StopColor();
    });
}

void RouletteController::OnClickNoThanks() {
    // The std::any holds an int32_t, so a receiver has to cast to exactly that type.
    SendEvent(GameEventType::NotificationClickCancelRoulette, std::any(BaseCoins));
}

void RouletteController::StartAds() {
    SendEvent(GameEventType::NotificationClickClimeRoulette, std::any(ResultCoins));
}

void RouletteController::StopColor() {
    // A sequence cannot run on a hidden roulette; there is no blink to finish then.
    if (!gameObject()->activeInHierarchy()) return;
    // Ends an earlier sequence first, as two would write the same highlight and both reach
    // StartAds.
    CancelBlink();
    m_blink = StartCoroutine(StopColorCoroutine());
}

sw::Button* RouletteController::ClaimButton() const {
    return _claimButton.Get();
}

sw::Button* RouletteController::NoThanksButton() const {
    return _noThanksButton.Get();
}

// ---------------------------------------------------------------------------------------------
// Needle and bands

float RouletteController::CorrectPoint(float p) {
    // A quadratic ease-out on the distance from the centre, with the sign put back at the end. For
    // p = -0.5, rest is 0.5, c is 1 - 0.25 = 0.75 and the result is -0.75; 0 and ±1 map to
    // themselves.
    const float rest = 1.0f - std::abs(p);
    const float c = 1.0f - rest * rest;
    return p < 0.0f ? -c : c;
}

int32_t RouletteController::GetMultiNum(float r) const {
    // Upper bounds are exclusive, so a needle exactly on a border gets the outer band. With widths
    // 0.3 and 0.4, r = 0.2 is centre, 0.5 semi-centre and 0.8 edge.
    if (r < _hitRangeCenter) return MultiNumCenter;
    if (r < _hitRangeCenter + _hitRangeSemiCenter) return MultiNumSemiCenter;
    return MultiNumEdge;
}

float RouletteController::MultiTextAngle(RouletteHitRangeType type, RouletteSetPlace place, float c,
                                         float s) {
    // The middle of the band as a fraction of the half swing, plus a small offset. With c = 0.3
    // and s = 0.4, semi-centre gives 0.3 + 0.2 + 0.015 = 0.515, or 12.875 degrees; edge gives 0.7
    // + 0.15 + 0.01 = 0.86, or 21.5 degrees. Left negates the angle.
    float range = 0.0f;
    switch (type) {
        case RouletteHitRangeType::Center:
            range = 0.0f;
            break;
        case RouletteHitRangeType::SemiCenter:
            range = c + 0.5f * s + kSemiCenterTextOffset;
            break;
        case RouletteHitRangeType::Edge:
            range = (c + s) + 0.5f * (1.0f - (c + s)) + kEdgeTextOffset;
            break;
    }
    const float angle = range * _rotateAngleMax;
    return place == RouletteSetPlace::Left ? -angle : angle;
}

void RouletteController::UpdateArrow(float deltaTime) {
    // An authored zero sweep would divide by zero; the needle then stays where it is.
    if (!(_gaugeRange > 0.0f)) return;
    _elapseTime += deltaTime * _arrowSpeed;
    if (_elapseTime >= _gaugeRange) {
        // Keeps the overshoot so the swing doesn't lose time at the turn: with a range of 2, an
        // elapsed 2.1 becomes 0.1 of the sweep back.
        _elapseTime = std::fmod(_elapseTime, _gaugeRange);
        _increase = !_increase;
    }
    // Maps the sweep to -1..1: 0.5 of 2 gives -0.5 while rising and 0.5 while falling. A rise ends
    // at 1 and the fall starts there, so the needle doesn't jump when _increase flips.
    const float x = _elapseTime / _gaugeRange * 2.0f - 1.0f;
    _gaugeRangePoint = _increase ? x : -x;
    _correctPoint = CorrectPoint(_gaugeRangePoint);
    if (RouletteArrow* arrow = _arrow.Get()) arrow->SetArrowRotate(_correctPoint);

    // Tuned multipliers can be large: the product saturates instead of overflowing.
    const int64_t coins = static_cast<int64_t>(GetMultiNum(std::abs(_correctPoint))) * BaseCoins;
    ResultCoins = static_cast<int32_t>(std::clamp<int64_t>(
        coins, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    ShowClaimCoins();
}

void RouletteController::ShowClaimCoins() {
    // Called on every needle step, though the amount changes only between bands. m_claimShown
    // forces the first write even if the amount equals the initial 0.
    if (m_claimShown && m_shownClaimCoins == ResultCoins) return;
    // Leaves before the amount is recorded, so a label assigned later still gets its text.
    if (!_textClaimButton) return;
    SetLabel(_textClaimButton, ResultCoins);
    m_shownClaimCoins = ResultCoins;
    m_claimShown = true;
}

// ---------------------------------------------------------------------------------------------
// Tuning, material and labels

void RouletteController::LoadRemoteConfig() {
    // While the bonus is off, the current speed, multipliers and widths stay. New tuning is picked
    // up only on the next Init, not during a swing.
    if (!OptionSetting::EnableRouletteBonus()) return;
    _arrowSpeed = OptionSetting::RouletteSpeed();
    MultiNumCenter = OptionSetting::RouletteNumCenter();
    MultiNumSemiCenter = OptionSetting::RouletteNumSemiCenter();
    MultiNumEdge = OptionSetting::RouletteNumEdge();
    _hitRangeCenter = OptionSetting::RouletteRangeCenter();
    _hitRangeSemiCenter = OptionSetting::RouletteRangeSemiCenter();
}

void RouletteController::EnsureMaterial() {
    // The first material found is kept, so band widths and blink go to the same one; if there was
    // none, the next call tries again.
    if (_rouletteMat) return;
    if (sw::Image* body = _rouletteBody.Get()) _rouletteMat = body->material();
}

void RouletteController::SetGaugeRange() {
    // The edge band is whatever the two widths leave of 1, such as 0.3 after 0.3 and 0.4. A sum
    // above 1 leaves nothing for it, so the material keeps its previous widths.
    if (_hitRangeCenter + _hitRangeSemiCenter > 1.0f) {
        sw::Log::Error("Roulette Range [Center + SemiCenter] is Over 1.0f");
        return;
    }
    EnsureMaterial();
    sw::Material* mat = _rouletteMat.get();
    if (!mat) return;
    if (mat->HasProperty(_matNameCenterRange)) mat->SetFloat(_matNameCenterRange, _hitRangeCenter);
    if (mat->HasProperty(_matNameSemiCenterRange))
        mat->SetFloat(_matNameSemiCenterRange, _hitRangeSemiCenter);
}

void RouletteController::SetMultiText() {
    for (const sw::Ref<RouletteMultiText>& ref : _multiTexts) {
        RouletteMultiText* label = ref.Get();
        if (!label) continue;
        int32_t multi = MultiNumEdge;
        switch (label->HitRangeType()) {
            case RouletteHitRangeType::Center:
                multi = MultiNumCenter;
                break;
            case RouletteHitRangeType::SemiCenter:
                multi = MultiNumSemiCenter;
                break;
            case RouletteHitRangeType::Edge:
                multi = MultiNumEdge;
                break;
        }
        NumberText buffer;
        label->SetText(FormatNumber(buffer, multi, true));
    }
}

void RouletteController::SetPlaceMultiTexts() {
    for (const sw::Ref<RouletteMultiText>& ref : _multiTexts) {
        RouletteMultiText* label = ref.Get();
        if (!label || !label->Rect) continue;
        // Uses the same widths as GetMultiNum, so each label sits over the band that pays its
        // number.
        const float angle = MultiTextAngle(label->HitRangeType(), label->SetPlace(),
                                           _hitRangeCenter, _hitRangeSemiCenter);
        label->Rect->transform()->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, angle));
    }
}

// ---------------------------------------------------------------------------------------------
// Blink

void RouletteController::SetAddColorAlpha(float alpha) {
    sw::Material* mat = _rouletteMat.get();
    if (mat && mat->HasProperty(_matNameAddColorAlpha)) mat->SetFloat(_matNameAddColorAlpha, alpha);
}

void RouletteController::CancelBlink() {
    if (!IsBlinking()) return;
    StopCoroutine(m_blink);
    m_blink = {};
    // A stopped sequence doesn't reach its own final reset, so the highlight is cleared here. It
    // doesn't reach StartAds either, so a cancelled blink pays nothing.
    SetAddColorAlpha(0.0f);
}

bool RouletteController::IsBlinking() const {
    // The scheduler is asked as well, since a set handle alone doesn't prove that the sequence is
    // still running.
    return m_blink && sw::Engine::Current().coroutines().IsRunning(m_blink);
}

sw::Coroutine RouletteController::StopColorCoroutine() {
    constexpr float half = kColorLoopTime * 0.5f;
    constexpr float total = kColorLoopTime * static_cast<float>(kColorLoopNum);
    float t = 0.0f;
    while (t <= total) {
        // A triangle wave per loop of 0.25 s: t = 0 gives 0, t = 0.125 gives 1, and t = 0.25 wraps
        // back to 0. Three loops last 0.75 s.
        SetAddColorAlpha(1.0f - std::abs(std::fmod(t, kColorLoopTime) - half) / half);
        co_await sw::WaitForNextFrame();
        t += sw::Time::deltaTime();
    }
    SetAddColorAlpha(0.0f);
    // Cleared before the event goes out, so a receiver that restarts the roulette finds no blink
    // to cancel and doesn't stop this coroutine from within.
    m_blink = {};
    StartAds();
}

SW_REGISTER_COMPONENT(RouletteController)
