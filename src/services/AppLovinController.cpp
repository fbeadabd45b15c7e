/*
 * Drives the advertisement state held in AppLovinModel without contacting a network. Requests end
 * as writes to the model or calls on its events, which is where the rest of the game hears the
 * outcome. Methods reach the model through Model(), which finds or adds it on demand, so they do
 * not depend on Initialize having run first.
 */
#include "services/AppLovinController.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "data/Config.h"
#include "data/ConfigData.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reactive/Observable.h"
#include "services/FindOrAddComponent.h"

SW_REGISTER_COMPONENT(AppLovinController)

namespace {

constexpr int64_t kMillisecondsPerSecond = 1000;

// The shortest text that reads back as the same float ("0.2").
std::string FloatText(float value) {
    // The shortest form of a float fits well within 32 characters, so the result's error code is
    // not checked.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

AppLovinModel& AppLovinController::Model() {
    return FindOrAddComponent(model, *this, "model");
}

AppLovinPresenter& AppLovinController::Presenter() {
    return FindOrAddComponent(presenter, *this, "presenter");
}

void AppLovinController::Initialize() {
    Model().IsInitialized = true;
}

void AppLovinController::ShowInterstitial() {
    // Written even when the state is NotReady already: the setter notifies on every write, and
    // that is how waiting listeners learn the request is over.
    Model().SetinterstitialState(InterstitialState::NotReady);
}

void AppLovinController::ShowInterstitialDelay(float seconds) {
    // Converting NaN or infinity to an integer below would be undefined.
    if (!std::isfinite(seconds)) seconds = 0.0f;
    // Widened before multiplying, so a large interval in seconds cannot overflow an int.
    const int64_t rConfigAd = static_cast<int64_t>(ConfigData::GetValue<int>(Config::AdInterval)) *
                              kMillisecondsPerSecond;
    // 64 bits: the game clock in milliseconds outgrows an int after some 24 days.
    const int64_t delay = static_cast<int64_t>(
        (sw::Time::timeAsDouble() + static_cast<double>(seconds) - Model().LastTimeShowAds) *
        kMillisecondsPerSecond);
    // The requested wait counts towards the interval: at 100 s, with the last advertisement at 70
    // s and a wait of 0.5 s, delay is 30500, which passes an AdInterval of 30 (30000). Equal
    // values pass too.
    if (delay < rConfigAd) {
        Model().SetinterstitialState(InterstitialState::NotReady);
        sw::Log::Info("ShowInterstitialDelay - LastTimeShowAds: " + std::to_string(delay) +
                      " < AdInterval: " + std::to_string(rConfigAd));
        return;
    }
    sw::Log::Info("ShowInterstitialDelay - delay: " + FloatText(seconds));
    // The interval is not checked again when the timer fires; the lambda logs the numbers from the
    // time of the call. AddTo ties the subscription to this controller, since the lambda uses
    // `this`.
    sw::Observable::Timer(seconds)
        .Subscribe([this, delay, rConfigAd] {
            sw::Log::Info("LastTimeShowAds: " + std::to_string(delay) +
                          " >= AdInterval: " + std::to_string(rConfigAd));
            ShowInterstitial();
        })
        .AddTo(this);
}

void AppLovinController::LoadedRewardThenEnableToButton(sw::Button* button) {
    if (!button) return;
    AppLovinModel& m = Model();
    // The event reports later writes only, so the present state is applied by hand first.
    button->SetInteractable(m.rewardedState() == RewardedState::Loaded);
    const sw::Ref<sw::Button> target(button);
    const sw::EventToken token = m.OnRewardedState.Add([target](RewardedState state) {
        if (sw::Button* b = target.Get()) b->SetInteractable(state == RewardedState::Loaded);
    });
    // Whichever goes first, the listener goes with the button.
    const sw::Ref<AppLovinModel> owner(&m);
    // Without this, each button passed in would leave a dead listener on the model. The model is
    // held by Ref because it may be destroyed before the button.
    button->AddLifetimeCallback([owner, token] {
        if (AppLovinModel* alive = owner.Get()) alive->OnRewardedState.Remove(token);
    });
}

void AppLovinController::ShowRewardedAd() {
    // Listeners run before this returns, so they must be added before the call; the rewarded state
    // is neither read nor changed.
    Model().RewardedAdCallback.Invoke(true);
}
