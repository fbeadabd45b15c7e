#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/coroutine/Coroutine.h"

// Reads the publisher's server-side switches after start: "vlogo" decides whether the ad
// logo icons (AdLogoControl) show, "zdcp" the interstitial time.
class ServerManager : public sw::Component {
    SW_COMPONENT(ServerManager)
public:
    static constexpr const char* kLogoSwitch = "vlogo";
    static constexpr const char* kInterstitialTimeValue = "zdcp";
    // The switch is first asked this many real seconds after start, then every this many
    // game seconds, at most kSwitchAttempts times in all.
    static constexpr double kSwitchWaitSeconds = 3.0;
    static constexpr int kSwitchAttempts = 5;
    static constexpr double kConfigWaitSeconds = 5.0;

    static inline sw::Ref<ServerManager> Instance;
    // The game configuration has arrived.
    static inline bool isRequest = false;
    // Stops the switch queries when set; nothing sets it.
    static inline bool isGetCustomSwitch = false;

    // Authored; replaced by a positive server value "zdcp".
    int de_Interstitial_Gametime = 0;

    // True until the server's "vlogo" says otherwise.
    bool IsGetAuditswaich() const { return isGetAuditswaich; }
    void SetIsGetAuditswaich(bool value) { isGetAuditswaich = value; }
    int GetInterstitial_Gametime() const { return de_Interstitial_Gametime; }

    sw::Coroutine GetCustomSwitch();
    // Loads the game configuration once per process; nothing in the game starts it.
    sw::Coroutine ServerDataRequest();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Reflect(sw::Fields<ServerManager>& f) {
        f.Field("de_Interstitial_Gametime", &ServerManager::de_Interstitial_Gametime);
    }

private:
    void OnGameConfig(bool success);

    bool isGetAuditswaich = true;
};
