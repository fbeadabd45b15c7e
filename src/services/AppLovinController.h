#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "services/AppLovinModel.h"
#include "services/AppLovinPresenter.h"
#include "services/ServiceEvents.h"

// The advertisement side of the services root: a local state model with no advertisement
// network behind it. Rewarded requests succeed at once; interstitials end in NotReady.
class AppLovinController : public sw::Component {
    SW_COMPONENT(AppLovinController)
public:
    sw::Ref<AppLovinModel> model;
    sw::Ref<AppLovinPresenter> presenter;

    void Initialize();
    void ShowInterstitial();
    // The advertisement interval rule: too soon after LastTimeShowAds, NotReady at once;
    // otherwise NotReady after `seconds` of game time.
    void ShowInterstitialDelay(float seconds);
    // Tells RewardedAdCallback true before returning.
    void ShowRewardedAd();

    // Keeps `button` interactable exactly while the rewarded state is Loaded, for as long as
    // the button lives.
    void LoadedRewardThenEnableToButton(sw::Button* button);

    bool IsShowBanner() { return Model().isShowBanner(); }
    void SetIsShowBanner(bool value) { Model().SetisShowBanner(value); }
    bool SkipReward() { return Model().SkipReward; }
    void SetSkipReward(bool value) { Model().SkipReward = value; }
    InterStateEvent& OnInterstitialState() { return Model().OnInterstitialState; }
    BoolEvent& RewardedAdCallback() { return Model().RewardedAdCallback; }

    // The model set on the object, else the one beside this controller (made when missing).
    AppLovinModel& Model();
    AppLovinPresenter& Presenter();

    static void Reflect(sw::Fields<AppLovinController>& f) {
        f.Field("model", &AppLovinController::model)
            .Field("presenter", &AppLovinController::presenter);
    }
};
