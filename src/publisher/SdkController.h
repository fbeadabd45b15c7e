#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "publisher/AdType.h"
#include "publisher/ISdkUseUI.h"
#include "publisher/channelType.h"

// true: the video was watched to the end and the reward is due.
using VideoCallback = std::function<void(bool issuccessBack)>;

// The game's only bridge to the publisher SDK: decides per channel and switch whether an
// advertisement is requested at all, requests it under its placement name and turns the SDK's
// result code into a success flag. The ad-free channels ("sucai", "common", "bh") grant every
// rewarded request at once and skip every other advertisement.
class SdkController {
public:
    // Master switch of rewarded videos and interstitials (a debug screen may clear it).
    static inline bool isAd = true;
    // An interstitial opened by creatCPAd is on screen.
    static inline bool isShowAd = false;
    // The native "load_msg" advertisement is open.
    static inline bool isYsAdOpen = false;
    // "mini_video" was last asked to be visible.
    static inline bool isOpenAdWhenRead = false;
    // "mini_video" is to be reopened once the exit panel closes.
    static inline bool isOpenHt = false;

    static bool GetchannelType(channelType type);
    // The material channel "sucai".
    static bool IsChannel();
    // The common channels "common" and "bh".
    static bool IsCommon();
    // Development environment, a publisher test project or the material channel.
    static bool IsTest();

    static bool adReady(AdType type, const std::string& parm);
    static void creatVideoAd(const std::string& videoParm, VideoCallback videoCallBack);
    // `callback` (may be empty) runs once the interstitial is over, or at once when none shows.
    static void creatCPAd(const std::string& place, int level, std::function<void()> callback);
    static void creatYsAD(bool isOpen);
    static void OpenYsAdWhenRead(bool isVis, bool isexit);
    static void showcAdBanner(bool isshow);
    static void closeAd(const std::string& adPositioname);
    static void VedioEvent(const std::string& parm);

    static void MoreSplendid_op();
    static void UserAgreementBy();
    static void PrivacyPolicy();
    static void OnClickOpenDaemonScreenDebugDialog();
    static std::string GetVivoEmail();

    // Whether the game runs inside the development environment rather than a store build; off
    // unless the app turns it on.
    static bool InDevelopmentEnvironment() { return s_inDevelopmentEnvironment; }
    static void SetInDevelopmentEnvironment(bool value) { s_inDevelopmentEnvironment = value; }

    // The publisher overlay registers itself here; a destroyed one reads as none. Without one
    // the bridge logs what it could not show and carries on.
    template <typename T>
    static void SetUseUI(T* ui) {
        static_assert(std::is_base_of_v<sw::Component, T> && std::is_base_of_v<ISdkUseUI, T>,
                      "the publisher overlay is a component implementing ISdkUseUI");
        s_useUI.Reset(ui);
    }
    static void ClearUseUI() { s_useUI.Reset(); }
    static ISdkUseUI* UseUI();

private:
    static bool IsAdFree() { return IsChannel() || IsCommon(); }

    static inline bool s_inDevelopmentEnvironment = false;
    static inline sw::Ref<sw::Component> s_useUI;
};
