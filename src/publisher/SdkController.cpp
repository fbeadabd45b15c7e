/*
 * Stands between the game and the publisher SDK: it decides whether an advertisement may open,
 * forwards the request and turns the SDK's result into the caller's callback. A refused video or
 * interstitial still answers its callback, so a caller waiting on it can go on. The static flags
 * record what was requested, not what the player sees, and tie the native advertisements to the
 * banner and the exit panel. The overlay is optional: without it requests still go out and a
 * warning is logged.
 */
#include "publisher/SdkController.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/publisher/Publisher.h"
#include "publisher/SdkControllerSetting.h"
#include "services/EventContrl.h"

namespace {

const char* const kPlacementLoadMsg = "load_msg";
const char* const kPlacementMiniVideo = "mini_video";
const char* const kPlacementBanner = "banner";
const char* const kVideoReadyEvent = "ad_video_ready";
const char* const kVideoReadyPosition = "ad_pos";
const char* const kTipVideoNotLoaded = "广告未加载......";
const char* const kLogBanner = "开始调用banner广告";
const char* const kFeedbackPrefix = "反馈邮箱:";
const char* const kEmailConfigName = "Email";
const char* const kChannelBh = "bh";
constexpr std::array<std::string_view, 4> kTestProjectIds = {"333351", "333313", "333349",
                                                             "445561"};

bool NameIsOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The SDK promises one result per advertisement; a second one must not grant twice.
template <typename F>
sw::AdCallback OnceOnly(F onResult) {
    // Held through a shared_ptr so that copies of the callback share one flag; a plain captured
    // bool would let each copy deliver once.
    auto delivered = std::make_shared<bool>(false);
    return [delivered, onResult = std::move(onResult)](int result) {
        if (*delivered) return;
        *delivered = true;
        onResult(result);
    };
}

// The area a native advertisement fills: LoadMsgIMG for "load_msg", else MiniVideoIMG.
sw::ScreenRect NativeRect(bool loadMsg) {
    ISdkUseUI* ui = SdkController::UseUI();
    if (!ui) {
        sw::Log::Warning(std::string("SdkController: no publisher UI; ") +
                         (loadMsg ? kPlacementLoadMsg : kPlacementMiniVideo) +
                         " opens without a screen area");
        return {};
    }
    return loadMsg ? ui->LoadMsgRect() : ui->MiniVideoRect();
}

void ShowTips(const char* tips) {
    if (ISdkUseUI* ui = SdkController::UseUI()) {
        ui->creatShowTips(tips);
        return;
    }
    sw::Log::Warning(std::string("SdkController: no publisher UI; tip not shown: ") + tips);
}

}  // namespace

bool SdkController::GetchannelType(channelType type) {
    const std::string name = sw::Publisher::Sdk().ChannelName();
    // Types overlap and names must match exactly: "vivoml" answers true for both vivo and vivoml,
    // "vivosd" for vivoml alone.
    switch (type) {
        case channelType::oppo:
            return NameIsOneOf(name, {"oppo", "oppoml", "oppomj", "oppo2"});
        case channelType::vivo:
            return NameIsOneOf(name, {"vivo", "vivoml"});
        case channelType::csj:
            return name == "csj";
        case channelType::common:
            return name == "common";
        case channelType::sucai:
            return name == "sucai";
        case channelType::vivoml:
            return NameIsOneOf(name, {"vivoml", "vivosd"});
        case channelType::none:
            break;
    }
    return false;
}

bool SdkController::IsChannel() {
    return GetchannelType(channelType::sucai);
}

bool SdkController::IsCommon() {
    return GetchannelType(channelType::common) || sw::Publisher::Sdk().ChannelName() == kChannelBh;
}

bool SdkController::IsTest() {
    if (s_inDevelopmentEnvironment) return true;
    const std::string projectId = sw::Publisher::Sdk().ProjectId();
    if (std::find(kTestProjectIds.begin(), kTestProjectIds.end(), projectId) !=
        kTestProjectIds.end())
        return true;
    return IsChannel();
}

bool SdkController::adReady(AdType type, const std::string& parm) {
    const bool ready = sw::Publisher::Sdk().IsAdReady(parm);
    // Sent on every ready query, not once per advertisement, so polling with AdType::Video repeats
    // the event. Ad-free play alone makes the result true without sending it.
    if (type == AdType::Video && ready) VedioEvent(parm);
    return ready || IsAdFree();
}

void SdkController::creatVideoAd(const std::string& videoParm, VideoCallback videoCallBack) {
    if (!isAd || IsAdFree()) {
        if (videoCallBack) videoCallBack(true);
        return;
    }
    if (adReady(AdType::Video, videoParm)) {
        sw::Publisher::Sdk().OpenAd(
            sw::AdType::RewardedVideo, videoParm,
            OnceOnly([videoCallBack = std::move(videoCallBack)](int r) {
                // Every result other than Success reaches the caller as false.
                if (videoCallBack) videoCallBack(r == static_cast<int>(sw::AdResult::Success));
            }));
        return;
    }
    // The callback is still usable here, as it is moved away only in the branch that returns.
    if (videoCallBack) videoCallBack(false);
    ShowTips(kTipVideoNotLoaded);
}

void SdkController::creatCPAd(const std::string& place, int level, std::function<void()> callback) {
    if (!IsAdFree() && isAd && !isShowAd && sw::Publisher::Sdk().IsAdAllowedInLevel(place, level) &&
        adReady(AdType::CP, place)) {
        // Set before OpenAd: if the result arrived during that call, setting it afterwards would
        // leave the flag on and block later interstitials.
        isShowAd = true;
        sw::Publisher::Sdk().OpenAd(sw::AdType::Interstitial, place,
                                    OnceOnly([callback = std::move(callback)](int) {
                                        // Cleared before the callback so that the callback can
                                        // open another interstitial. The result value is ignored:
                                        // the game continues however the advertisement ended.
                                        isShowAd = false;
                                        if (callback) callback();
                                    }));
        return;
    }
    if (callback) callback();
}

void SdkController::creatYsAD(bool isOpen) {
    if (IsAdFree()) return;
    // Repeats are dropped, so closing when "load_msg" was not open leaves the banner alone.
    if (isOpen == isYsAdOpen) return;
    isYsAdOpen = isOpen;
    if (isOpen) {
        showcAdBanner(false);
        sw::Publisher::Sdk().OpenNativeAd(NativeRect(true), kPlacementLoadMsg);
    } else {
        showcAdBanner(true);
        sw::Publisher::Sdk().CloseAd(kPlacementLoadMsg);
    }
}

void SdkController::OpenYsAdWhenRead(bool isVis, bool isexit) {
    if (IsAdFree()) return;
    if (isVis) {
        sw::Publisher::Sdk().OpenNativeAdWhenReady(NativeRect(false), kPlacementMiniVideo);
    } else {
        sw::Publisher::Sdk().CloseAd(kPlacementMiniVideo);
    }
    isOpenAdWhenRead = isVis;
    // Remembers a closed "mini_video" for the exit panel: (false, true) gives isOpenAdWhenRead
    // false and isOpenHt true, reopening with (true, false) sets both, and a plain (false, false)
    // clears both.
    isOpenHt = isexit || isVis;
}

void SdkController::showcAdBanner(bool isshow) {
    if (IsAdFree()) return;
    sw::Log::Info(kLogBanner);
    if (isshow) {
        sw::Publisher::Sdk().ShowBanner(kPlacementBanner);
    } else {
        sw::Publisher::Sdk().HideBanner(kPlacementBanner);
    }
    if (ISdkUseUI* ui = UseUI()) {
        ui->SetIsshowBanner(isshow);
    } else {
        sw::Log::Warning("SdkController: no publisher UI to record the banner state");
    }
}

void SdkController::closeAd(const std::string& adPositioname) {
    // Changes no flags: closing "load_msg" or "mini_video" this way leaves isYsAdOpen and
    // isOpenAdWhenRead as they were.
    sw::Publisher::Sdk().CloseAd(adPositioname);
}

void SdkController::VedioEvent(const std::string& parm) {
    EventContrl::Event(kVideoReadyEvent,
                       std::map<std::string, std::string>{{kVideoReadyPosition, parm}});
}

void SdkController::MoreSplendid_op() {
    sw::Publisher::Sdk().OpenMoreGames();
}

void SdkController::UserAgreementBy() {
    sw::Publisher::Sdk().OpenUserAgreement();
}

void SdkController::PrivacyPolicy() {
    sw::Publisher::Sdk().OpenPrivacyPolicy();
}

void SdkController::OnClickOpenDaemonScreenDebugDialog() {
    sw::Publisher::Sdk().OpenDebugDialog();
}

std::string SdkController::GetVivoEmail() {
    // Development runs read the address from a settings asset, others from the SDK's
    // configuration; without the asset only the prefix is returned.
    if (s_inDevelopmentEnvironment) {
        const auto* setting = sw::Content::Settings<SdkControllerSetting>("SdkControllerSetting");
        return kFeedbackPrefix + (setting ? setting->DevelopmentEmail : std::string());
    }
    return kFeedbackPrefix + sw::Publisher::Sdk().GetConfigValue(kEmailConfigName, "");
}

ISdkUseUI* SdkController::UseUI() {
    // A dynamic_cast of a null pointer is null, so an unset overlay comes out as nullptr; users of
    // the result must test it, as those above do.
    return dynamic_cast<ISdkUseUI*>(s_useUI.Get());
}
