/*
 * Answers the game's ad, configuration and reporting calls from one settings struct and logs them
 * in a ring. Opening an ad updates the overlay model, then either starts a countdown or queues a
 * result for the callback. FrameLink calls Advance at the start of a frame, which runs the
 * countdown, marks waiting native ads loaded and delivers the queue. active_ and the overlay's
 * full-screen ad are set and cleared together, so code that has checked active_ reads
 * overlay_.fullScreen() without a test. A simulator joins an engine only when it first needs
 * frames; it and its FrameLink point at each other, and whichever dies first clears the other's
 * pointer.
 */
#include "engine/publisher/SimulatedPublisherSdk.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace sw {

// Ties simulators to one engine's frames; the engine's teardown unties them.
class SimulatedPublisherSdk::FrameLink : public EngineService {
public:
    FrameLink() {
        token_ = Engine::Current().AddHook(FramePhase::FrameStart, [this] {
            const float delta = Time::unscaledDeltaTime();
            // Walks by index and rereads the size because a callback inside Advance may attach
            // another simulator, and push_back can move the storage. One attached this way is
            // advanced in the same pass.
            for (size_t i = 0; i < sdks_.size(); ++i)
                if (sdks_[i]) sdks_[i]->Advance(delta);
            // Slots emptied by Detach are dropped only here, when the walk is over.
            std::erase(sdks_, nullptr);
        });
    }
    ~FrameLink() override {
        Engine::Current().RemoveHook(token_);
        // A simulator can outlive the engine. With link_ null its destructor leaves this object
        // alone, and EnsureTicking can attach it to a later engine.
        for (SimulatedPublisherSdk* sdk : sdks_)
            if (sdk) sdk->link_ = nullptr;
    }
    void Attach(SimulatedPublisherSdk* sdk) { sdks_.push_back(sdk); }
    // Called from inside the hook too (a callback destroying its SDK): only unset here.
    void Detach(SimulatedPublisherSdk* sdk) {
        // Overwriting the slot keeps the other indexes in place, so a walk in progress neither
        // skips nor repeats a simulator.
        std::replace(sdks_.begin(), sdks_.end(), sdk, static_cast<SimulatedPublisherSdk*>(nullptr));
    }

private:
    Engine::HookToken token_ = 0;
    std::vector<SimulatedPublisherSdk*> sdks_;
};

SimulatedPublisherSdk::SimulatedPublisherSdk(PublisherSimulationSetting setting)
    : setting_(std::move(setting)) {
    // Written as a negated comparison so that NaN, which fails every comparison, becomes 0 along
    // with the negative values.
    if (!(setting_.DelaySeconds >= 0.0f)) setting_.DelaySeconds = 0.0f;
    // At least one slot must exist: Record indexes the ring and takes a remainder by its size. The
    // ring is sized once, here.
    calls_.resize(static_cast<size_t>(std::max(1, setting_.CallLogCapacity)));
}

SimulatedPublisherSdk::~SimulatedPublisherSdk() {
    if (link_) link_->Detach(this);
}

std::unique_ptr<SimulatedPublisherSdk> SimulatedPublisherSdk::FromAssets(
    const PublisherSimOptions& options) {
    // The overrides go into a local copy, so the loaded asset keeps its own values. Without an
    // asset they go on top of the struct's defaults.
    PublisherSimulationSetting setting;
    if (const auto* asset = Content::Settings<PublisherSimulationSetting>("PublisherSimulation"))
        setting = *asset;
    else
        Log::Warning("Publisher simulation: using built-in settings");
    options.ApplyTo(setting);
    return std::make_unique<SimulatedPublisherSdk>(std::move(setting));
}

// Const, with the ring mutable, so that const getters such as ChannelName can log themselves too.
void SimulatedPublisherSdk::Record(std::string_view operation, std::string_view placement,
                                   std::string_view detail) const {
    PublisherCall& slot = calls_[callsNext_];
    slot.operation.assign(operation);
    slot.placement.assign(placement);
    slot.detail.assign(detail);
    slot.frame = Engine::HasCurrent() ? Engine::Current().frame() : -1;
    callsNext_ = (callsNext_ + 1) % calls_.size();
    ++callsTotal_;
}

std::vector<PublisherCall> SimulatedPublisherSdk::Calls() const {
    std::vector<PublisherCall> result;
    const size_t count = std::min(callsTotal_, calls_.size());
    // The oldest kept call sits count slots behind the next write position; adding the size first
    // keeps the unsigned subtraction from wrapping. With 4 slots and 6 calls, callsNext_ is 2 and
    // count 4, so first is 2 and the order is 2, 3, 0, 1. With 3 calls, first is (3 + 4 - 3) % 4 =
    // 0.
    const size_t first = (callsNext_ + calls_.size() - count) % calls_.size();
    for (size_t i = 0; i < count; ++i) result.push_back(calls_[(first + i) % calls_.size()]);
    return result;
}

// Counts only calls still in the ring; overwritten ones no longer add to the result.
size_t SimulatedPublisherSdk::CallCount(std::string_view operation) const {
    size_t n = 0;
    for (const PublisherCall& c : Calls())
        if (c.operation == operation) ++n;
    return n;
}

void SimulatedPublisherSdk::ClearCalls() {
    // The slots keep their old text, but Calls reads no slot beyond callsTotal_, so it stays out
    // of reach until overwritten.
    callsNext_ = 0;
    callsTotal_ = 0;
}

bool SimulatedPublisherSdk::IsAdFreeChannel() const {
    return std::find(setting_.AdFreeChannels.begin(), setting_.AdFreeChannels.end(),
                     setting_.Channel) != setting_.AdFreeChannels.end();
}

bool SimulatedPublisherSdk::Showing() const {
    return active_.has_value();
}

std::string SimulatedPublisherSdk::ChannelName() const {
    Record("ChannelName");
    return setting_.Channel;
}

std::string SimulatedPublisherSdk::ProjectId() const {
    Record("ProjectId");
    return setting_.ProjectId;
}

bool SimulatedPublisherSdk::IsAdReady(std::string_view placement) {
    Record("IsAdReady", placement);
    return Ready(placement);
}

// The check behind IsAdReady without the log entry, so the simulator's own tests do not show up as
// calls by the game. A configured result of NotReady blocks every placement, the list only those
// it names.
bool SimulatedPublisherSdk::Ready(std::string_view placement) const {
    if (!setting_.AdsReady || setting_.Result == AdResult::NotReady) return false;
    return std::find(setting_.NotReadyPlacements.begin(), setting_.NotReadyPlacements.end(),
                     placement) == setting_.NotReadyPlacements.end();
}

bool SimulatedPublisherSdk::IsAdAllowedInLevel(std::string_view placement, int level) {
    Record("IsAdAllowedInLevel", placement, std::to_string(level));
    int from = setting_.AdsAllowedFromLevel;
    // There is no early exit, so the last gate for a placement wins over earlier ones and over the
    // general level. The bound is inclusive: with FromLevel 5, level 4 is refused and level 5
    // allowed.
    for (const auto& gate : setting_.LevelGates)
        if (gate.Placement == placement) from = gate.FromLevel;
    return level >= from;
}

void SimulatedPublisherSdk::Queue(AdCallback callback, AdResult result) {
    // Dropping empty callbacks here lets Advance call each queued one without a test.
    if (!callback) return;
    queued_.emplace_back(std::move(callback), result);
    EnsureTicking();
}

void SimulatedPublisherSdk::EnsureTicking() {
    // A second Attach would advance this simulator twice per frame.
    if (link_) return;
    // Queued results stay put. The next call that gets here while an engine runs attaches the
    // simulator, and they are delivered from then on.
    if (!Engine::HasCurrent()) {
        Log::Warning("Publisher simulation: no engine runs, results wait for one");
        return;
    }
    link_ = &Engine::Current().Service<FrameLink>();
    link_->Attach(this);
}

void SimulatedPublisherSdk::OpenAd(AdType type, std::string_view placement, AdCallback callback) {
    Record("OpenAd", placement, EnumToString(type));
    if (IsAdFreeChannel()) {
        // These builds grant at once and show nothing.
        Log::Info("Publisher: " + std::string(placement) + " granted on ad-free channel " +
                  setting_.Channel);
        // Runs inside OpenAd itself, unlike the other paths, which queue. Callers must be ready
        // for the result before OpenAd returns.
        if (callback) callback(static_cast<int>(AdResult::Success));
        return;
    }
    // Banners skip the readiness check and report success even for a placement listed as not
    // ready.
    if (type == AdType::Banner) {
        overlay_.SetBanner(true, placement);
        Queue(std::move(callback), AdResult::Success);
        return;
    }
    // Opened this way a native ad has an empty rectangle, and one that is not ready is refused
    // instead of waiting.
    if (type == AdType::Native) {
        const bool ready = Ready(placement);
        if (ready) overlay_.ShowNative(placement, {}, true);
        Queue(std::move(callback), ready ? AdResult::Success : AdResult::NotReady);
        return;
    }
    if (!Ready(placement)) {
        Log::Info("Publisher: " + std::string(placement) + " is not ready");
        Queue(std::move(callback), AdResult::NotReady);
        return;
    }
    // Only one full-screen ad can be up. A second request is turned away with NotReady and the
    // first keeps its countdown and callback.
    if (Showing()) {
        Log::Warning("Publisher: " + std::string(placement) + " not opened, " +
                     overlay_.fullScreen()->placement + " is still on screen");
        Queue(std::move(callback), AdResult::NotReady);
        return;
    }
    Log::Info("Publisher: showing " + std::string(EnumToString(type)) + " " +
              std::string(placement));
    active_ = ActiveAd{std::move(callback), type, setting_.DelaySeconds};
    overlay_.ShowFullScreen({std::string(placement), type, setting_.DelaySeconds,
                             type == AdType::Interstitial || setting_.VideoSkippable});
    // Needed even without a callback, since the countdown itself runs on frames.
    EnsureTicking();
}

void SimulatedPublisherSdk::EndFullScreen(AdResult result) {
    if (!active_) return;
    // The callback is moved out before the reset destroys it. The log line must come before
    // HideFullScreen, because it reads the placement from the overlay.
    ActiveAd ad = std::move(*active_);
    active_.reset();
    Log::Info("Publisher: " + overlay_.fullScreen()->placement + " closed with result " +
              std::to_string(static_cast<int>(result)));
    overlay_.HideFullScreen();
    Queue(std::move(ad.callback), result);
}

bool SimulatedPublisherSdk::Skip() {
    // A refused skip returns before Record, so the log holds only skips that closed an ad.
    if (!active_ || !overlay_.fullScreen()->skippable) return false;
    Record("Skip", overlay_.fullScreen()->placement);
    EndFullScreen(active_->type == AdType::RewardedVideo ? AdResult::Failed : AdResult::Success);
    return true;
}

bool SimulatedPublisherSdk::Finish() {
    if (!active_) return false;
    Record("Finish", overlay_.fullScreen()->placement);
    // Anything but Failed closes as Success, including a setting switched to NotReady while the ad
    // was already showing.
    EndFullScreen(setting_.Result == AdResult::Failed ? AdResult::Failed : AdResult::Success);
    return true;
}

void SimulatedPublisherSdk::Advance(float unscaledSeconds) {
    if (active_) {
        // With a delay of 5 and steps of 0.5, the tenth call reaches 0 and finishes the ad. A
        // delay of 0 finishes on the first call. Finish queues its result before the swap below,
        // so it is delivered in this same call.
        active_->remaining -= unscaledSeconds;
        if (active_->remaining <= 0.0)
            Finish();
        else
            overlay_.SetRemaining(static_cast<float>(active_->remaining));
    }
    // Readiness is asked again on each call because the settings can change while an ad waits.
    const auto& natives = overlay_.nativeAds();
    for (size_t i = 0; i < natives.size(); ++i)
        if (!natives[i].loaded && Ready(natives[i].placement)) overlay_.MarkNativeLoaded(i);

    // Callbacks may open further ads; those are delivered on a later frame.
    delivering_.swap(queued_);
    // Results queued by a callback go into queued_, so the vector being walked here does not grow.
    for (auto& [callback, result] : delivering_) callback(static_cast<int>(result));
    delivering_.clear();
}

// The three kinds are checked independently, so one name can close a full-screen ad, a banner and
// native ads together. Unlike Skip, this also closes a video that is not skippable.
void SimulatedPublisherSdk::CloseAd(std::string_view placement) {
    Record("CloseAd", placement);
    if (active_ && overlay_.fullScreen()->placement == placement)
        EndFullScreen(active_->type == AdType::RewardedVideo ? AdResult::Failed
                                                             : AdResult::Success);
    if (overlay_.bannerVisible() && overlay_.bannerPlacement() == placement)
        overlay_.SetBanner(false, {});
    if (overlay_.RemoveNatives(placement))
        Log::Info("Publisher: native " + std::string(placement) + " closed");
}

void SimulatedPublisherSdk::OpenNativeAd(const ScreenRect& area, std::string_view placement) {
    Record("OpenNativeAd", placement);
    if (IsAdFreeChannel()) return;
    // A refused ad is not remembered; the caller has to ask again or use OpenNativeAdWhenReady.
    if (!Ready(placement)) {
        Log::Info("Publisher: native " + std::string(placement) + " is not ready");
        return;
    }
    Log::Info("Publisher: native " + std::string(placement) + " shown");
    overlay_.ShowNative(placement, area, true);
}

void SimulatedPublisherSdk::OpenNativeAdWhenReady(const ScreenRect& area,
                                                  std::string_view placement) {
    Record("OpenNativeAdWhenReady", placement);
    if (IsAdFreeChannel()) return;
    const bool ready = Ready(placement);
    Log::Info("Publisher: native " + std::string(placement) +
              (ready ? " shown" : " shown once it is ready"));
    overlay_.ShowNative(placement, area, ready);
    // No callback is queued here, so without this call Advance might never run to mark the ad
    // loaded.
    EnsureTicking();
}

void SimulatedPublisherSdk::ShowBanner(std::string_view placement) {
    Record("ShowBanner", placement);
    if (IsAdFreeChannel()) return;
    // Only the log line depends on the banner being hidden; the placement is passed on either way.
    if (!overlay_.bannerVisible())
        Log::Info("Publisher: banner " + std::string(placement) + " shown");
    overlay_.SetBanner(true, placement);
}

void SimulatedPublisherSdk::HideBanner(std::string_view placement) {
    Record("HideBanner", placement);
    // Hiding a placement other than the one on screen is recorded but leaves the current banner
    // up.
    if (overlay_.bannerVisible() && overlay_.bannerPlacement() == placement) {
        Log::Info("Publisher: banner " + std::string(placement) + " hidden");
        overlay_.SetBanner(false, {});
    }
}

std::string SimulatedPublisherSdk::GetConfigValue(std::string_view name,
                                                  std::string_view fallback) {
    Record("GetConfigValue", name);
    for (const auto& entry : setting_.ConfigValues)
        if (entry.Name == name) return entry.Value;
    return std::string(fallback);
}

void SimulatedPublisherSdk::LoadGameConfig(bool refresh, GameConfigCallback onLoaded) {
    Record("LoadGameConfig", {}, refresh ? "refresh" : "");
    // Must be tested before wrapping: the lambda below is never empty, so Queue would accept it
    // and later call an empty function.
    if (!onLoaded) return;
    const AdResult result = setting_.GameConfigLoads ? AdResult::Success : AdResult::Failed;
    // Wrapped as an ad callback so that configuration results share the ad queue and its frame
    // timing.
    Queue([onLoaded =
               std::move(onLoaded)](int r) { onLoaded(r == static_cast<int>(AdResult::Success)); },
          result);
}

std::string SimulatedPublisherSdk::GetCustomSwitch(std::string_view name) {
    Record("GetCustomSwitch", name);
    // The count is shared by all names and not reset. With a setting of 2, the first two queries
    // return empty whatever they ask for, and the third is looked up. An unknown name also returns
    // empty, so callers cannot tell the two cases apart.
    if (switchQueries_ < setting_.CustomSwitchUnansweredQueries) {
        ++switchQueries_;
        return {};
    }
    for (const auto& entry : setting_.CustomSwitches)
        if (entry.Name == name) return entry.Value;
    return {};
}

void SimulatedPublisherSdk::ReportEvent(std::string_view name,
                                        const std::map<std::string, std::string>& parameters) {
    std::string detail;
    // The map iterates in key order, so equal parameters give the same text however they were
    // inserted: b=2 and a=1 become "a=1, b=2".
    for (const auto& [key, value] : parameters)
        detail += (detail.empty() ? "" : ", ") + key + "=" + value;
    Record("ReportEvent", name, detail);
    Log::Info("Publisher event: " + std::string(name) +
              (detail.empty() ? "" : " {" + detail + "}"));
}

void SimulatedPublisherSdk::ReportLevelStart(std::string_view level) {
    Record("ReportLevelStart", level);
    Log::Info("Publisher level start: " + std::string(level));
}

void SimulatedPublisherSdk::ReportLevelFail(std::string_view level, std::string_view value) {
    Record("ReportLevelFail", level, value);
    Log::Info("Publisher level fail: " + std::string(level));
}

void SimulatedPublisherSdk::ReportLevelFinish(std::string_view level, std::string_view value) {
    Record("ReportLevelFinish", level, value);
    Log::Info("Publisher level finish: " + std::string(level));
}

void SimulatedPublisherSdk::OpenPage(const char* operation, const std::string& url) {
    Record(operation, {}, url);
    // With no address configured the request only leaves a log line and nothing is opened.
    if (url.empty()) {
        Log::Info(std::string("Publisher: ") + operation);
        return;
    }
    Platform::UrlOpener().OpenUrl(url);
}

void SimulatedPublisherSdk::OpenMoreGames() {
    OpenPage("OpenMoreGames", setting_.MoreGamesUrl);
}

void SimulatedPublisherSdk::OpenUserAgreement() {
    OpenPage("OpenUserAgreement", setting_.UserAgreementUrl);
}

void SimulatedPublisherSdk::OpenPrivacyPolicy() {
    OpenPage("OpenPrivacyPolicy", setting_.PrivacyPolicyUrl);
}

void SimulatedPublisherSdk::OpenDebugDialog() {
    Record("OpenDebugDialog");
    Log::Info("Publisher: debug dialog");
}

bool SimulatedPublisherSdk::IsExitDialogSupported() {
    Record("IsExitDialogSupported");
    return setting_.ExitDialogSupported;
}

void SimulatedPublisherSdk::OpenExitDialog() {
    Record("OpenExitDialog");
    Log::Info("Publisher: exit dialog");
}

void SimulatedPublisherSdk::Quit() {
    Record("Quit");
    Log::Info("Publisher: quit");
    // Without an engine the request is just recorded and logged.
    if (Engine::HasCurrent()) Application::Quit();
}

}  // namespace sw
