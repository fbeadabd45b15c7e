#include "services/ThirdPartyManager.h"

#include <exception>
#include <locale>
#include <string>

#include "data/Data.h"
#include "data/StaticValues.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "services/FindOrAddComponent.h"
#include "services/SendEvent.h"

SW_REGISTER_COMPONENT(ThirdPartyManager)

void ThirdPartyManager::Awake() {
    // Number and date texts in the classic form (as en-US writes them) from here on.
    std::locale::global(std::locale::classic());

    if (StaticValues::ThirdPartyManager() && StaticValues::ThirdPartyManager() != this) {
        // Deactivated first so the copy's other services (the config store among them) never
        // wake and take over from the live root's.
        m_isCopy = true;
        gameObject()->SetActive(false);
        sw::Destroy(gameObject());
        return;
    }
    StaticValues::SetThirdPartyManager(this);
    sw::DontDestroyOnLoad(gameObject());
    // Skins unlocked in the save data report their achievement through the analytics layer.
    Data::SkinData::UnlockAchievementReporter = &SendEvent::SendUnlockAchievement;
    if (isFacebook) Facebook().Initialize();
    activeNotification = notificationAndroid;
}

void ThirdPartyManager::Start() {
    if (m_isCopy) return;
    try {
        StartServices();
    } catch (const std::exception& e) {
        sw::Log::Error(std::string("ThirdPartyManager: starting the services failed: ") + e.what());
    }
    // No remote configuration can arrive, and the boot waits for this flag while online.
    if (!IsFetchFirebase()) Firebase().DisableFirebase();
}

void ThirdPartyManager::StartServices() {
    if (sw::Platform::Device().InternetReachability() == sw::NetworkReachability::NotReachable) {
        Firebase().DisableFirebase();
        return;
    }
    if (isAppLovin) AppLovin().Initialize();
    if (isTenjin) Tenjin().Initialize(&Facebook());
    if (isFirebase) {
        Firebase().Initialize();
    } else {
        Firebase().DisableFirebase();
    }
}

ILocalPushNotification* ThirdPartyManager::Notification() const {
    const sw::GameObject* holder = activeNotification.Get();
    return holder ? holder->GetComponent<ILocalPushNotification>() : nullptr;
}

AppLovinController& ThirdPartyManager::AppLovin() {
    return FindOrAddComponent(appLovin, *this, "appLovin");
}

TenjinController& ThirdPartyManager::Tenjin() {
    return FindOrAddComponent(tenjin, *this, "tenjin");
}

FacebookController& ThirdPartyManager::Facebook() {
    return FindOrAddComponent(facebook, *this, "facebook");
}

FirebaseController& ThirdPartyManager::Firebase() {
    return FindOrAddComponent(firebase, *this, "firebase");
}
