#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "services/AppLovinController.h"
#include "services/FacebookController.h"
#include "services/FirebaseController.h"
#include "services/ILocalPushNotification.h"
#include "services/ServiceEvents.h"
#include "services/TenjinController.h"

// The composition root of the game's service wrappers: one object per process, kept across
// scene loads and reached through StaticValues::ThirdPartyManager(). Later copies destroy
// themselves.
class ThirdPartyManager : public sw::Component {
    SW_COMPONENT(ThirdPartyManager)
public:
    static constexpr float kInterstitialDelaySeconds = 0.2f;

    sw::Ref<AppLovinController> appLovin;
    bool isAppLovin = false;
    sw::Ref<TenjinController> tenjin;
    bool isTenjin = false;
    sw::Ref<FacebookController> facebook;
    bool isFacebook = false;
    sw::Ref<FirebaseController> firebase;
    bool isFirebase = false;
    // Objects holding the notification schedulers; the Android one is used on every platform.
    sw::Ref<sw::GameObject> notificationIos;
    sw::Ref<sw::GameObject> notificationAndroid;
    sw::Ref<sw::GameObject> activeNotification;

    void Awake() override;
    void Start() override;

    bool IsShowBanner() { return AppLovin().IsShowBanner(); }
    void SetIsShowBanner(bool value) { AppLovin().SetIsShowBanner(value); }
    bool SkipReward() { return AppLovin().SkipReward(); }
    void SetSkipReward(bool value) { AppLovin().SetSkipReward(value); }
    InterStateEvent& OnInterstitialState() { return AppLovin().OnInterstitialState(); }
    BoolEvent& RewardedAdCallback() { return AppLovin().RewardedAdCallback(); }
    // True once the remote configuration is fetched or switched off.
    bool IsFetchFirebase() { return Firebase().IsFetchFirebase(); }
    BoolEvent& OnIsFetchFirebase() { return Firebase().OnIsFetchFirebase(); }
    // The scheduler on activeNotification; null when there is none.
    ILocalPushNotification* Notification() const;

    void ShowInterstitial() { AppLovin().ShowInterstitialDelay(kInterstitialDelaySeconds); }
    void ShowRewardedAd() { AppLovin().ShowRewardedAd(); }
    void LoadedRewardThenEnableToButton(sw::Button* button) {
        AppLovin().LoadedRewardThenEnableToButton(button);
    }
    void FetchRemoteConfig() { Firebase().FetchRemoteConfig(); }

    // The controllers set on the object, else the ones beside the root (made when missing).
    AppLovinController& AppLovin();
    TenjinController& Tenjin();
    FacebookController& Facebook();
    FirebaseController& Firebase();

    static void Reflect(sw::Fields<ThirdPartyManager>& f) {
        f.Field("appLovin", &ThirdPartyManager::appLovin)
            .Field("isAppLovin", &ThirdPartyManager::isAppLovin)
            .Field("tenjin", &ThirdPartyManager::tenjin)
            .Field("isTenjin", &ThirdPartyManager::isTenjin)
            .Field("facebook", &ThirdPartyManager::facebook)
            .Field("isFacebook", &ThirdPartyManager::isFacebook)
            .Field("firebase", &ThirdPartyManager::firebase)
            .Field("isFirebase", &ThirdPartyManager::isFirebase)
            .Field("notificationIos", &ThirdPartyManager::notificationIos)
            .Field("notificationAndroid", &ThirdPartyManager::notificationAndroid);
    }

private:
    void StartServices();

    bool m_isCopy = false;
};
