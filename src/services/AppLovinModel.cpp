/*
 * Implements the property setters, each of which stores its value before invoking the event, so a
 * listener that reads the getter sees the new value. Equal values are not filtered out, and
 * AppLovinController relies on that to report NotReady repeatedly.
 */
#include "services/AppLovinModel.h"

SW_REGISTER_COMPONENT(AppLovinModel)

void AppLovinModel::SetisShowBanner(bool value) {
    m_isShowBanner = value;
    OnIsShowBanner.Invoke(value);
}

void AppLovinModel::SetinterstisialRetryAttempt(int value) {
    m_interstisialRetryAttempt = value;
    OnInterstisialRetryAttempt.Invoke(value);
}

void AppLovinModel::SetinterstitialState(InterstitialState value) {
    m_interstitialState = value;
    OnInterstitialState.Invoke(value);
}

void AppLovinModel::SetrewardedRetryAttempt(int value) {
    m_rewardedRetryAttempt = value;
    OnRewardedRetryAttempt.Invoke(value);
}

void AppLovinModel::SetrewardedState(RewardedState value) {
    m_rewardedState = value;
    OnRewardedState.Invoke(value);
}
