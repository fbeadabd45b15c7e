/*
 * Connects the debug panel to the running game: the fields of the one DebugOptions instance become
 * editable values, and its methods become operations or getter and setter pairs. The callbacks
 * capture no pointer to the instance but ask Current() whenever they run. An edit then goes to a
 * field, the tuning store, the save data, the services root or a live scene singleton, whichever
 * the option concerns. Operations that leave the game close the panel, destroy the singletons that
 * would survive, and only then ask for the new scene.
 */
#include "data/DebugOptions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/AppData.h"
#include "data/Data.h"
#include "data/StaticValues.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "game/flow/GameManager.h"
#include "game/skins/BreadSkinPageSetting.h"
#include "game/skins/FaceSkinPageSetting.h"
#include "game/stage/SceneName.h"
#include "game/stage/StageSceneManager.h"
#include "services/ThirdPartyManager.h"

namespace {

// Builds the getter and setter pair for one field. Only the pointer to member is captured, and T
// is deduced from it, so one template serves the bool, int and float fields alike.
template <typename T>
sw::DebugValue<T> FieldAccess(T DebugOptions::*field) {
    return {[field] { return DebugOptions::Current().*field; },
            [field](T value) { DebugOptions::Current().*field = value; }};
}

// The live singleton, or null without the error SceneSingleton logs when none exists (the
// panel works in every scene, the face preview has neither singleton).
template <typename T>
T* LiveSingleton() {
    // Candidates already marked for destruction are passed over. Instance() is asked only once a
    // live one has been found, which keeps its error out of the log.
    for (T* candidate : sw::Scenes().FindObjectsOfType<T>())
        if (!candidate->IsDestroyRequested()) return T::Instance();
    return nullptr;
}

template <typename T>
void DestroySingleton() {
    if (LiveSingleton<T>()) T::DestroyInstance();
}

// Leaves the running game: the two singletons that survive scene loads go, then the scene
// is loaded at the start of the next frame (the panel may call from anywhere in a frame).
void LeaveGameFor(const char* sceneName) {
    ConfigData::CloseDebugPanel();
    // A scene load does not remove these two, so left alive they would carry the old game's state
    // into the next scene.
    DestroySingleton<GameManager>();
    DestroySingleton<StageSceneManager>();
    sw::Scenes().LoadSceneAsync(sceneName);
}

// Appends in page order and leaves the ids already owned in their place. The search also sees ids
// added earlier in the same call, so an id on two pages goes in once: owned {A} with pages {A, B}
// and {B, C} becomes {A, B, C}.
void AddIfMissing(std::vector<std::string>& owned, const std::vector<SkinPage>& pages) {
    for (const SkinPage& page : pages)
        for (const std::string& id : page.SkinList)
            if (std::find(owned.begin(), owned.end(), id) == owned.end()) owned.push_back(id);
}

}  // namespace

DebugOptions& DebugOptions::Current() {
    // The address stays the same for the whole process, which lets it serve as the owner key of
    // the panel registrations.
    static DebugOptions current;
    return current;
}

void DebugOptions::OnStartup() {
    DebugOptions& options = Current();
    // Must come before the two Register calls: it drops everything registered under this owner,
    // and without it a second call would list each option twice.
    sw::Platform::DebugPanel().RemoveOwner(&options);
    options.RegisterOperations();
    options.RegisterFields();
}

void DebugOptions::OnPropertyChanged(std::string_view propertyName) {
    (void)propertyName;
    // The panel is told that values changed but not which one, so the name goes unused.
    sw::Platform::DebugPanel().NotifyValuesChanged();
}

void DebugOptions::RegisterFields() {
    sw::IDebugPanel& panel = sw::Platform::DebugPanel();
    // Each add takes the next number, so the sequence of the calls below is the sort order:
    // PlayerJumpPow gets 0, EnableDeadTrap 2 and StageRandomBuild 20. A line inserted in the
    // middle shifts the numbers after it.
    int order = 0;
    const auto add = [&](const char* label, auto DebugOptions::*field) {
        panel.Add(this, {label, kDebugCategory, order++}, FieldAccess(field));
    };
    add("PlayerJumpPow", &DebugOptions::PlayerJumpPow);
    add("PlayerJumpGravity", &DebugOptions::PlayerJumpGravity);
    add("EnableDeadTrap", &DebugOptions::EnableDeadTrap);
    add("FoodPosDamping", &DebugOptions::FoodPosDamping);
    add("FoodRotDamping", &DebugOptions::FoodRotDamping);
    add("HapticWaitSecond", &DebugOptions::HapticWaitSecond);
    add("BadFoodShakeCameraPow", &DebugOptions::BadFoodShakeCameraPow);
    add("BadFoodShakeBodyPow", &DebugOptions::BadFoodShakeBodyPow);
    add("DummyLevelEnable", &DebugOptions::DummyLevelEnable);
    add("DummyLevel", &DebugOptions::DummyLevel);
    add("DisplayUI", &DebugOptions::DisplayUI);
    add("CameraPitchMin", &DebugOptions::CameraPitchMin);
    add("CameraPitchMax", &DebugOptions::CameraPitchMax);
    add("CameraPitchMaxHight", &DebugOptions::CameraPitchMaxHight);
    add("GoalHeadHotExtra", &DebugOptions::GoalHeadHotExtra);
    add("PassGateAndBGChange", &DebugOptions::PassGateAndBGChange);
    add("RealTimeFaceChange", &DebugOptions::RealTimeFaceChange);
    add("RealTimeFaceChange_GoodMax", &DebugOptions::RealTimeFaceChange_GoodMax);
    add("RealTimeFaceChange_BadMax", &DebugOptions::RealTimeFaceChange_BadMax);
    add("RealTimeFaceChange_HotMax", &DebugOptions::RealTimeFaceChange_HotMax);
    add("StageRandomBuild", &DebugOptions::StageRandomBuild);
}

void DebugOptions::RegisterOperations() {
    sw::IDebugPanel& panel = sw::Platform::DebugPanel();
    // Counts separately from RegisterFields; both start at 0 and the category keeps them apart.
    // Plain operations and values share this one count: configMode gets 0, refresh 1,
    // ToggleBannerAd 4 and Level 5.
    int order = 0;
    const auto info = [&](const char* label) {
        return sw::DebugOptionInfo{label, kOperationCategory, order++};
    };
    // `run` is captured by value because the panel calls the inner lambda after this function has
    // returned. The outer lambdas may capture by reference, since they are used only while
    // registering.
    const auto operation = [&](const char* label, void (DebugOptions::*run)()) {
        panel.AddOperation(this, info(label), [run] { (Current().*run)(); });
    };
    // 0 Remote, 1 Local; other numbers are refused.
    panel.AddInt(
        this, info("configMode"), [] { return static_cast<int>(Current().configMode()); },
        [](int value) {
            // The panel can pass any int and the cast below would accept it, so the number is
            // checked first. A refused value leaves the mode as it was.
            if (value != static_cast<int>(ConfigData::ConfigMode::Remote) &&
                value != static_cast<int>(ConfigData::ConfigMode::Local)) {
                sw::Log::Warning("configMode: " + std::to_string(value) +
                                 " is no mode (0 Remote, 1 Local)");
                return;
            }
            Current().SetconfigMode(static_cast<ConfigData::ConfigMode>(value));
        });
    operation("refresh", &DebugOptions::refresh);
    operation("FetchRemoteData", &DebugOptions::FetchRemoteData);
    operation("DeleteAll", &DebugOptions::DeleteAll);
    panel.AddBool(
        this, info("ToggleBannerAd"), [] { return Current().ToggleBannerAd(); },
        [](bool value) { Current().SetToggleBannerAd(value); });
    panel.AddInt(
        this, info("Level"), [] { return Current().Level(); },
        [](int value) { Current().SetLevel(value); });
    panel.AddInt(
        this, info("Coin"), [] { return Current().Coin(); },
        [](int value) { Current().SetCoin(value); });
    operation("DebugPreviewFace", &DebugOptions::DebugPreviewFace);
    operation("LoadScene", &DebugOptions::LoadScene);
    operation("OpenAllSkin", &DebugOptions::OpenAllSkin);
    operation("Dummy1", &DebugOptions::Dummy1);
    operation("Dummy2", &DebugOptions::Dummy2);
    operation("Dummy3", &DebugOptions::Dummy3);
}

ConfigData::ConfigMode DebugOptions::configMode() const {
    return ConfigData::Mode();
}

// Ends in refresh, so an accepted edit of the mode also closes the panel it was made in.
void DebugOptions::SetconfigMode(ConfigData::ConfigMode value) {
    ConfigData::ChangeModeFromDebugPanel(value);
    refresh();
}

void DebugOptions::refresh() {
    sw::Log::Info("Refresh Option Panel");
    ConfigData::CloseDebugPanel();
}

void DebugOptions::FetchRemoteData() {
    if (ThirdPartyManager* services = StaticValues::ThirdPartyManager())
        services->FetchRemoteConfig();
    else
        sw::Log::Warning("FetchRemoteData: no services root");
}

void DebugOptions::DeleteAll() {
    sw::Prefs::DeleteAll();
    // One transaction: a crash leaves either the old save or none, never a part of it.
    sw::Prefs::Save();
    // What is held in memory goes too, so nothing writes the old values back.
    AppData::ResetInstance();
    // Has to follow the wipe: the reload then meets the emptied store, while an earlier one would
    // pick the old overrides up again.
    ConfigData::ReloadPreferences();
    sw::Platform::DebugPanel().NotifyValuesChanged();
    LeaveGameFor(SceneName::LOADING);
}

bool DebugOptions::ToggleBannerAd() const {
    ThirdPartyManager* services = StaticValues::ThirdPartyManager();
    return services && services->IsShowBanner();
}

// Without a services root the value is dropped, so the getter goes on answering false.
void DebugOptions::SetToggleBannerAd(bool value) {
    if (ThirdPartyManager* services = StaticValues::ThirdPartyManager())
        services->SetIsShowBanner(value);
    else
        sw::Log::Warning("ToggleBannerAd: no services root");
}

int DebugOptions::Level() const {
    return Data::CurrentLevel();
}

void DebugOptions::SetLevel(int value) {
    // LiveSingleton is used because the panel also works in scenes without a controller. There,
    // and while the controller is not ready, storing the level is enough.
    GameManager* game = LiveSingleton<GameManager>();
    // Before its first level is prepared the controller reads the stored one itself.
    if (game && game->IsReady())
        game->SetGameLevel(value);
    else
        Data::SetCurrentLevel(value);
}

int DebugOptions::Coin() const {
    return Data::Coin();
}

void DebugOptions::SetCoin(int value) {
    // A negative entry becomes 0, so -5 is stored as 0.
    Data::SetCoin(std::max(value, 0));
    // Comes after the store so that the display shows the new balance. Adding 0 leaves the amount
    // unchanged; the call is made for the refresh alone.
    if (GameManager* game = LiveSingleton<GameManager>()) game->AddCoin(0, "");
}

void DebugOptions::DebugPreviewFace() {
    LeaveGameFor(SceneName::_DEBUG_FACIAL);
}

void DebugOptions::LoadScene() {
    if (StageSceneManager* stages = LiveSingleton<StageSceneManager>())
        stages->LoadMissingStage();
    else
        sw::Log::Warning("LoadScene: no stage scene loader");
}

// Works on a local copy of the save's skin data and writes it back once at the end. Only HaveSkin
// grows: the selected skins stay, and a settings object that is not available adds nothing.
void DebugOptions::OpenAllSkin() {
    Data::SkinData skins = Data::Skin();
    if (const BreadSkinPageSetting* bread = BreadSkinPageSetting::Instance())
        AddIfMissing(skins.HaveSkin, bread->PageList);
    // Bread has a single list of pages while faces have banks of pages, hence the extra loop. Both
    // kinds of id go into the same HaveSkin list.
    if (const FaceSkinPageSetting* faces = FaceSkinPageSetting::Instance())
        for (const FaceSkinPageBank& bank : faces->PageBankList)
            AddIfMissing(skins.HaveSkin, bank.PageList);
    Data::SetSkin(skins);
}
