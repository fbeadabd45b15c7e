#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "services/AppLovinConfig.h"
#include "services/ServiceEvents.h"

// All state of the advertisement side of the services root. Each property write stores the
// value, then tells its event (on every write, changed or not).
class AppLovinModel : public sw::Component {
    SW_COMPONENT(AppLovinModel)
public:
    AppLovinConfig devConfig;
    AppLovinConfig prodConfig;
    const AppLovinConfig& Config() const { return devConfig; }

    bool IsInitialized = false;
    // Seconds of game time; nothing in the ad state layer writes it.
    float LastTimeShowAds = 0.0f;
    bool SkipReward = false;

    BoolEvent OnIsShowBanner;
    IntEvent OnInterstisialRetryAttempt;
    InterStateEvent OnInterstitialState;
    IntEvent OnRewardedRetryAttempt;
    RewardedStateEvent OnRewardedState;
    // The outcome of a rewarded advertisement: true when the reward was earned.
    BoolEvent RewardedAdCallback;

    bool isShowBanner() const { return m_isShowBanner; }
    void SetisShowBanner(bool value);
    int interstisialRetryAttempt() const { return m_interstisialRetryAttempt; }
    void SetinterstisialRetryAttempt(int value);
    InterstitialState interstitialState() const { return m_interstitialState; }
    void SetinterstitialState(InterstitialState value);
    int rewardedRetryAttempt() const { return m_rewardedRetryAttempt; }
    void SetrewardedRetryAttempt(int value);
    RewardedState rewardedState() const { return m_rewardedState; }
    void SetrewardedState(RewardedState value);

    static void Reflect(sw::Fields<AppLovinModel>& f) {
        f.Field("devConfig", &AppLovinModel::devConfig)
            .Field("prodConfig", &AppLovinModel::prodConfig);
    }

private:
    bool m_isShowBanner = false;
    int m_interstisialRetryAttempt = 0;
    InterstitialState m_interstitialState = InterstitialState::NotReady;
    int m_rewardedRetryAttempt = 0;
    RewardedState m_rewardedState = RewardedState::NotReady;
};
