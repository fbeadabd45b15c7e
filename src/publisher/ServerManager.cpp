/*
 * Polls a server-side switch from a coroutine begun in Start and, when ServerDataRequest is run,
 * loads the game configuration and takes the interstitial time from it. The two requests are
 * independent: the switch is asked for again until an answer comes or the attempts run out, while
 * the configuration reports back through a callback. Until then readers get the component's own
 * defaults.
 */
#include "publisher/ServerManager.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/publisher/Publisher.h"
#include "publisher/SdkController.h"

SW_REGISTER_COMPONENT(ServerManager)

namespace {

const char* const kSwitchOn = "1";
const char* const kLogInterstitialTime = "获取插屏时间============";

// A whole number with optional surrounding blanks and sign, as the server writes it.
std::optional<int> ParseWholeNumber(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars accepts a leading minus but not a plus, so the plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // " +30 " gives 30; "30s" stops before the end and "99999999999" overflows an int, so both
    // give nullopt.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

void ServerManager::Awake() {
    // The first manager to wake keeps the slot; a later one does not replace it.
    if (!Instance) Instance.Reset(this);
}

void ServerManager::Start() {
    StartCoroutine(GetCustomSwitch());
}

void ServerManager::OnDestroy() {
    // A second manager must not clear the slot that the first one holds.
    if (Instance.Get() == this) Instance.Reset();
}

sw::Coroutine ServerManager::GetCustomSwitch() {
    co_await sw::WaitForSecondsRealtime(kSwitchWaitSeconds);
    // Counts empty answers; after the fifth the coroutine ends and the flag keeps the value it
    // had.
    int failed = 0;
    while (!isGetCustomSwitch) {
        const std::string answer = sw::Publisher::Sdk().GetCustomSwitch(kLogoSwitch);
        if (!answer.empty()) {
            isGetAuditswaich = answer == kSwitchOn;
            co_return;
        }
        // An empty answer: the server has not answered yet.
        if (++failed >= kSwitchAttempts) co_return;
        co_await sw::WaitForSeconds(kSwitchWaitSeconds);
    }
}

sw::Coroutine ServerManager::ServerDataRequest() {
    if (isRequest) co_return;
    // The answer may come after this component is destroyed, so the callback holds a Ref instead
    // of `this`.
    sw::Publisher::Sdk().LoadGameConfig(true, [self = sw::Ref<ServerManager>(this)](bool success) {
        if (ServerManager* manager = self.Get()) manager->OnGameConfig(success);
    });
    co_await sw::WaitForSecondsRealtime(kConfigWaitSeconds);
}

void ServerManager::OnGameConfig(bool success) {
    if (!success) return;
    // Set before the value is parsed, so a malformed number does not cause another load; a failed
    // load leaves it false and can be retried.
    isRequest = true;
    const std::string text = sw::Publisher::Sdk().GetConfigValue(kInterstitialTimeValue, "");
    const std::optional<int> value = ParseWholeNumber(text);
    if (!value) {
        // The authored time stays; a bad server value must not take the game down.
        sw::Log::Error(std::string("ServerManager: ") + kInterstitialTimeValue +
                       " is not a whole number: \"" + text + "\"");
        return;
    }
    if (*value > 0 && !SdkController::InDevelopmentEnvironment()) de_Interstitial_Gametime = *value;
    sw::Log::Info(kLogInterstitialTime + std::to_string(*value));
}
