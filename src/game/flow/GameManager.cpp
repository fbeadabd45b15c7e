/*
 * Drives a level from its preparation to its reward. StartRoutine waits for the stages and
 * ReInitGame prepares the course; the play button opens an attempt, which ends in OnPlayerDead or
 * GoalCamera. A goal runs ResultDemoCoroutine, which judges the stack and offers a reward; the
 * player's answer starts MysteriousBonusDemoCoroutine, which stores the win and then plays the
 * next level. The steps hand over through m_RewardCoin, m_rewardAnswerPending and m_wonLevelOpen,
 * so their order matters. Callbacks find the manager through a Ref, because it may be gone when
 * they arrive.
 */
#include "game/flow/GameManager.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <system_error>

#include "audio/SoundManager.h"
#include "data/Data.h"
#include "data/DebugOptions.h"
#include "data/HapticSetting.h"
#include "data/OptionSetting.h"
#include "data/StaticValues.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/render/PaintTargetRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/flow/ActionExtensions.h"
#include "game/flow/GameEventManager.h"
#include "game/flow/IBaseGameObject.h"
#include "game/results/ResultFace.h"
#include "game/results/SandwichNaming.h"
#include "game/runner/FollowTarget.h"
#include "game/runner/Food.h"
#include "game/runner/FoodCreate.h"
#include "game/skins/BreadSkinPageSetting.h"
#include "game/skins/BreadSkinSetting.h"
#include "game/skins/MysteriousSkinSetting.h"
#include "game/skins/RewardSetting.h"
#include "game/skins/SkinPage.h"
#include "game/stage/CameraController.h"
#include "game/stage/GoalGrid.h"
#include "game/stage/StageData.h"
#include "game/stage/StageSceneManager.h"
#include "publisher/SdkController.h"
#include "services/EventContrl.h"
#include "services/GDPR_UI.h"
#include "services/SendFirebaseEvent.h"
#include "services/ThirdPartyManager.h"
#include "ui/HudManager.h"
#include "ui/OptionMenu.h"

SW_REGISTER_COMPONENT(GameManager)

namespace {

// The mysterious bonus's waits, seconds of game time.
constexpr double kMysteriousOpenWait = 0.5;
// One gauge point per step, so a gain of 30 points counts up in about half a second.
constexpr double kMysteriousCountStep = 1.0 / 60.0;
constexpr double kMysteriousShowWait = 1.0;
constexpr double kMysteriousCloseWait = 0.5;
constexpr double kMysteriousOfferWait = 0.2;
constexpr const char* kClaimSkinPlacement = "dj_mfzs";
constexpr const char* kCancelSkinPlacement = "level_win";

// Goal face tilt while the sandwich drops in, and its duration.
constexpr glm::vec3 kGoalFaceTilt{30.0f, 0.0f, 0.0f};
constexpr float kGoalFaceTiltSeconds = 0.2f;

// The result sequence: the sandwich is in once its upper slice is this far below the face;
// then the waits between the reaction, the stars, the screen and the reward.
constexpr float kMouthDepth = 1.0f;
constexpr double kReactionSeconds = 1.7;
constexpr double kJingleSeconds = 0.8;
constexpr double kRewardSeconds = 1.5;
constexpr double kRouletteAfterFoodListSeconds = 0.3;

SoundManager* Sounds() {
    return SoundManager::Instance();
}

// Switches the camera's whole scene object, not just the component. A camera that is unset or gone
// is skipped.
void Show(const sw::Ref<sw::VirtualCamera>& camera, bool active) {
    if (sw::VirtualCamera* cam = camera.Get()) cam->gameObject()->SetActive(active);
}

StageSceneManager* Stages() {
    return StageSceneManager::Instance();
}

// Null without a stage loader or a loaded stage, so callers check it each time; CurrentGoal passes
// the same null on.
StageData* CurrentStage() {
    StageSceneManager* stages = Stages();
    return stages ? stages->GetCurrentStageData() : nullptr;
}

GoalGrid* CurrentGoal() {
    StageData* stage = CurrentStage();
    return stage ? stage->GoalGrid.Get() : nullptr;
}

// The stored seed as a signed 32-bit number; 0 for text that is not one.
int32_t ParseSeed(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be the number: "12a", " 12" and a value beyond 32 bits are all
    // refused. Empty text is refused without a warning, since it only means that no seed has been
    // stored.
    if (ec != std::errc() || ptr != end) {
        if (!text.empty())
            sw::Log::Warning("GameManager: the stored Seed \"" + text +
                             "\" is not a number; drawing a new one");
        return 0;
    }
    return value;
}

}  // namespace

// The millisecond part of the wall clock, 0 to 999: a time ending in 3.250 seconds gives 250. It
// is a function pointer, so another source can be put in its place.
int (*GameManager::CurrentMillisecond)() = [] {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() %
                            1000);
};

void GameManager::Reflect(sw::Fields<GameManager>& f) {
    f.Field("Player", &GameManager::Player)
        .Field("HudManager", &GameManager::HudManager)
        .Field("FoodPrefabList", &GameManager::FoodPrefabList)
        .Field("PhysicsFoodPrefabList", &GameManager::PhysicsFoodPrefabList)
        .Field("VCamera_Game", &GameManager::VCamera_Game)
        .Field("VCamera_Fix", &GameManager::VCamera_Fix)
        .Field("CameraController", &GameManager::CameraController)
        .Field("FallCameraPos", &GameManager::FallCameraPos)
        .Field("FallVCamera", &GameManager::FallVCamera)
        .Field("ImpulseSource", &GameManager::ImpulseSource)
        .Field("optionMenu", &GameManager::optionMenu)
        .Field("gdpr", &GameManager::gdpr);
}

// ---------------------------------------------------------------------------------------------
// Start

void GameManager::Start() {
    // Only the manager that Instance() returns runs the start sequence, so a duplicate neither
    // subscribes to events nor prepares a course.
    if (Instance() != this) return;
    StartCoroutine(StartRoutine());
}

// Spreads the start over several frames. The consent and menu subscriptions come first, so pausing
// already works while the stages load. The handlers are attached last, so no button or food event
// reaches a course that is not prepared, and m_isReady then switches the level text from the
// stored level to m_Level.
sw::Coroutine GameManager::StartRoutine() {
    const sw::Ref<GameManager> self(this);
    if (GDPR_UI* consent = gdpr.Get()) {
        consent->OnChangeIsShowGdpr()
            .Subscribe([self](bool shown) {
                if (GameManager* g = self.Get()) g->UpdateShowGdpr(shown);
            })
            .AddTo(this);
    }
    if (::OptionMenu* menu = optionMenu.Get()) {
        menu->IsShowObservable()
            .Subscribe([self](bool shown) {
                if (GameManager* g = self.Get()) g->UpdateShowOption(shown);
            })
            .AddTo(this);
    }

    if (StageSceneManager* stages = Stages(); stages && !stages->IsDone()) stages->LoadAllStage();
    while (true) {
        // The loader is looked up again after every wait, as it may have been destroyed meanwhile.
        // Without one the routine ends here: no handlers are attached and m_isReady stays false.
        StageSceneManager* stages = Stages();
        if (!stages) {
            sw::Log::Error("GameManager: no stage scene loader; the game cannot start");
            co_return;
        }
        if (stages->IsDone()) break;
        co_await sw::WaitForNextFrame();
    }

    // Zero doubles as "no seed", so an empty, unreadable or zero seed is drawn anew; any other
    // stored seed is kept.
    if (ParseSeed(Data::Seed()) == 0) Data::SetSeed(std::to_string(CurrentMillisecond()));

    // Recorded before the first level is prepared, so the layouts hold the food where the scenes
    // placed it and not where play or a replacement left it.
    PushStageLayoutAll();
    ReInitGame();
    if (::HudManager* hud = HudManager.Get()) hud->HideMysteriousBinusContents();
    AttachHandlers();
    m_isReady = true;
}

// Meant to run once per manager: the bus calls a handle appended twice two times, so a second run
// would answer each claim or cancel twice. The HUD and player callbacks capture a Ref and do
// nothing once the manager is gone.
void GameManager::AttachHandlers() {
    const sw::Ref<GameManager> self(this);
    if (::HudManager* hud = HudManager.Get()) {
        hud->OnClickStartButtonEvent.Add([self] {
            if (GameManager* g = self.Get()) g->OnClickPlayButton();
        });
        hud->OnClickNextButtonEvent.Add([self] {
            if (GameManager* g = self.Get()) g->OnClickNextButton();
        });
        hud->OnClickAdSenseButtonEvent.Add([self] {
            if (GameManager* g = self.Get()) g->OnClickAdSenseButton();
        });
        hud->OnClickContinueButtonEvent.Add([self] {
            if (GameManager* g = self.Get()) g->OnClickRetryButton();
        });
        hud->OnValueChangeSoundToggleEvent.Add([self](bool on) {
            if (GameManager* g = self.Get()) g->OnValueChangeSoundToggle(on);
        });
        hud->OnValueChangeVibrationToggleEvent.Add([self](bool on) {
            if (GameManager* g = self.Get()) g->OnValueChangeVibrationToggle(on);
        });
    }
    if (::Player* player = Player.Get()) {
        player->OnGetFood.Add([self](Food* food) {
            if (GameManager* g = self.Get()) g->OnPlayerGetFood(food);
        });
        player->OnDropFood.Add([self](Food* food) {
            if (GameManager* g = self.Get()) g->OnPlayerDropFood(food);
        });
        player->OnDropAllFood.Add([self] {
            if (GameManager* g = self.Get()) g->OnPlayerDropAllFood();
        });
    }
    GameEventManager::AppendEventHandle(
        GameEventType::NotificationClickClaimSkin,
        GameEventHandle::Of(this, &GameManager::OnNotificationClickClaimSkin));
    GameEventManager::AppendEventHandle(
        GameEventType::NotificationClickCancelSkin,
        GameEventHandle::Of(this, &GameManager::OnNotificationClickCancelSkin));
    GameEventManager::AppendEventHandle(
        GameEventType::NotificationClickClimeRoulette,
        GameEventHandle::Of(this, &GameManager::OnNotificationClickClimeRoulette));
    GameEventManager::AppendEventHandle(
        GameEventType::NotificationClickCancelRoulette,
        GameEventHandle::Of(this, &GameManager::OnNotificationClickCancelRoulette));
}

// The option menu's checker pauses and resumes for the menu, giving back the speed it found.
// The consent window pauses here in the same way. When the two overlap, the speed found
// before the first of them opened is held here and given back when the last one closes (the
// checker alone would give back the zero it found under the consent window).
void GameManager::UpdateShowOption(bool value) {
    m_isShowOption = value;
    if (value) return;
    // The menu closed over an open consent window, so the time must stay stopped. If the menu
    // opened first at speed 1, the checker gives 1 back, this holds it and sets 0 again, and
    // closing the consent window restores the 1. This needs the checker to have restored its speed
    // before the notification comes. A speed that is already held is not overwritten.
    if (m_isShowGdpr) {
        if (!m_holdsTimeScale) m_heldTimeScale = sw::Time::timeScale();
        m_holdsTimeScale = true;
        sw::Time::SetTimeScale(0.0f);
    } else if (m_holdsTimeScale) {
        m_holdsTimeScale = false;
        sw::Time::SetTimeScale(m_heldTimeScale);
    }
}

void GameManager::UpdateShowGdpr(bool value) {
    if (value == m_isShowGdpr) return;
    m_isShowGdpr = value;
    if (value) {
        // Under an open menu the current speed is the menu's pause and not worth keeping;
        // UpdateShowOption records the real one if the menu closes first.
        if (!m_isShowOption && !m_holdsTimeScale) {
            m_heldTimeScale = sw::Time::timeScale();
            m_holdsTimeScale = true;
        }
        sw::Time::SetTimeScale(0.0f);
    } else if (!m_isShowOption && m_holdsTimeScale) {
        m_holdsTimeScale = false;
        sw::Time::SetTimeScale(m_heldTimeScale);
    }
}

// Refreshed every frame, so a change of the dummy level option, or of the stored level before the
// start is done, shows without any event.
void GameManager::Update() {
    RefreshLevelText();
}

// A dummy level from the options wins. Otherwise m_Level is used once the start is complete;
// before that it has no prepared course behind it, so the stored level is shown.
void GameManager::RefreshLevelText() {
    if (::HudManager* hud = HudManager.Get())
        // The level on the course: a won level's advance is stored before its bonus sequence
        // and shows once the next level is prepared.
        hud->UpdateLevel(OptionSetting::DummyLevelEnable() ? OptionSetting::DummyLevel()
                         : m_isReady                       ? m_Level
                                                           : Data::CurrentLevel());
}

// ---------------------------------------------------------------------------------------------
// Level preparation

void GameManager::ReInitGame() {
    // Copied for the whole stay on this course: after a win the stored level already points to the
    // next one, while the level text and the advertisement calls still need the level that was
    // played.
    m_Level = Data::CurrentLevel();
    // An attempt that is cut short by a new preparation is closed without OnAttemptEnded. Clearing
    // m_wonLevelOpen in the same way drops a win that was never granted.
    m_attemptOpen = false;
    m_wonLevelOpen = false;
    // A result still running belongs to the course being replaced.
    if (m_resultRoutine) StopCoroutine(m_resultRoutine);
    m_resultRoutine = {};
    m_resultRunning = false;

    StageSceneManager* stages = Stages();
    StageData* stage = nullptr;
    std::string sceneName;
    if (stages) {
        stages->ChangeScene(static_cast<int>(m_Level));
        sceneName = stages->GetCurrentStageSceneInfo().SceneName;
        stage = stages->GetCurrentStageData();
    }
    if (!stage) {
        sw::Log::Error("GameManager: level " + std::to_string(m_Level) +
                       " has no course to prepare");
    } else {
        // A block-built stage is recorded anew at every preparation, any other only when it has no
        // record yet. The restore below therefore moves food back only where an older record
        // exists; right after a fresh one it changes nothing.
        PushStageLayout(sceneName, *stage, stage->IsBlockBuild);
        RestoreStageLayout(sceneName);
        // The replacement drops the layout record, so the course is pushed again afterwards and
        // the record lists the new items. Each of the two options does this for itself, as either
        // can be off alone.
        if (!OptionSetting::EnablePoop()) {
            ReplacePoop();
            PushStageLayout(sceneName, *stage, true);
        }
        if (!OptionSetting::EnableBadFood()) {
            ReplaceBadFood();
            PushStageLayout(sceneName, *stage, true);
        }
        // Comes after the restore and the replacements, so every item initializes at its final
        // place and newly created items are included.
        for (const sw::Ref<sw::Transform>& root : {stage->FoodRoot, stage->TrapRoot}) {
            if (sw::Transform* t = root.Get())
                for (IBaseGameObject* item :
                     t->gameObject()->GetComponentsInChildren<IBaseGameObject>(true))
                    item->Initialize();
        }
    }

    sw::Engine::Current().Service<sw::PaintTargetRegistry>().ClearAll();
    if (::Player* player = Player.Get()) player->Initialize();

    if (::HudManager* hud = HudManager.Get()) {
        // The HUD goes back to the state before a run: score 0, play button, tutorial and skin
        // button open, and everything the last result showed hidden. PlayLevel relies on this to
        // open again what it has just closed.
        hud->UpdateScore(0);
        RefreshLevelText();
        hud->OpenPlayButton();
        hud->OpenTutorialInfo();
        hud->OpenSkinButton();
        hud->HideSkinWindow();
        hud->HideSandwichName();
        hud->HideStar();
        hud->UpdateCoin(Data::Coin());
        hud->HideRoulette();
    }

    // GoalCamera hides the game camera, so it is shown again for the new run, and the framing is
    // then updated.
    Show(VCamera_Game, true);
    if (::CameraController* framing = CameraController.Get()) framing->UpdateCamera(1.0f);

    if (ResultFace* face = CurrentResultFace()) face->ResetResult();

    // Undoes FallCamera: the follow component runs again and the fall camera is hidden.
    if (FollowTarget* follow = FallCameraPos.Get()) follow->SetEnabled(true);
    Show(FallVCamera, false);
}

// Opens the attempt. From here on EndAttempt reports one outcome, until another StartGame opens
// the next.
void GameManager::StartGame() {
    if (::Player* player = Player.Get()) player->StartRun();
    m_attemptOpen = true;
    SendFirebaseEvent::SendLevelStart();
    SdkController::OpenYsAdWhenRead(false, false);
    SdkController::showcAdBanner(false);
    EventContrl::Event("self_ingame", {{"level", std::to_string(Data::CurrentLevel())}});
}

// Moves on without a grant: the next level is stored, but coins and gauge stay as they are, unlike
// in GrantWin.
void GameManager::NextLevel() {
    Data::SetCurrentLevel(Data::NextLevel(Data::CurrentLevel()));
    PlayLevel(Data::CurrentLevel());
}

// The common way to a course from a failure, a result or the bonus. It stores the level and closes
// whatever those screens may have left open. The closing has to come before ReInitGame, which
// opens the play button, the tutorial and the skin button; the other way round they would be
// closed again at once.
void GameManager::PlayLevel(int level) {
    Data::SetCurrentLevel(level);
    if (::HudManager* hud = HudManager.Get()) {
        hud->CloseCompleteLogo();
        hud->CloseFailureLogo();
        hud->ClosePlayButton();
        hud->CloseNextButton();
        hud->CloseContinueButton();
        hud->CloseTutorialInfo();
        hud->CloseSkinButton();
        hud->HideResultFoodList();
        hud->HideFukidahi();
        hud->HideMainObjects();
        hud->HideRewardAdPow();
        hud->HideRewardCoin();
        hud->HideMysteriousBinusContents();
    }
    ReInitGame();
}

void GameManager::RetryLevel() {
    PlayLevel(Data::CurrentLevel());
}

// Like PlayLevel, but it closes only the logos, the continue and next buttons and the main
// objects; the food list and the reward and bonus elements are left alone.
void GameManager::SetGameLevel(int level) {
    Data::SetCurrentLevel(level);
    if (::HudManager* hud = HudManager.Get()) {
        hud->CloseCompleteLogo();
        hud->CloseFailureLogo();
        hud->CloseContinueButton();
        hud->CloseNextButton();
        hud->HideMainObjects();
    }
    ReInitGame();
}

// ---------------------------------------------------------------------------------------------
// Buttons

void GameManager::PlaySound_Cick() {
    if (SoundManager* sounds = Sounds()) sounds->PlaySound(SoundManager::SoundId::ClickButton);
}

void GameManager::OnClickPlayButton() {
    PlaySound_Cick();
    if (::HudManager* hud = HudManager.Get()) {
        hud->ClosePlayButton();
        hud->CloseTutorialInfo();
        hud->CloseSkinButton();
    }
    StartGame();
}

void GameManager::OnClickNextButton() {
    PlaySound_Cick();
    if (::HudManager* hud = HudManager.Get()) hud->CloseNextButton();
    // Paid by the sequence's grant, with the level's other changes.
    StartMysteriousBonus();
}

void GameManager::OnClickRetryButton() {
    PlaySound_Cick();
    if (::HudManager* hud = HudManager.Get()) hud->CloseContinueButton();
    PlayLevel(Data::CurrentLevel());
    SdkController::creatCPAd("game_fail", Data::CurrentLevel(), nullptr);
}

void GameManager::OnClickAdSenseButton() {
    PlaySound_Cick();
    if (::HudManager* hud = HudManager.Get()) hud->CloseAdButton();
    const sw::Ref<GameManager> self(this);
    // Set before the request, so an answer that comes at once clears it again.
    // MysteriousBonusDemoCoroutine holds the grant while it is set, so pressing Next during the
    // video still pays the multiplied coins.
    m_rewardAnswerPending = true;
    SdkController::creatVideoAd("shop_mfzs", [self](bool success) {
        GameManager* g = self.Get();
        if (!g) return;
        g->m_rewardAnswerPending = false;
        // Without success the reward keeps its plain amount; only the pending flag is cleared, so
        // the grant can go on.
        if (!success) return;
        const RewardSetting* rewards = RewardSetting::Instance();
        // Multiplied in 64 bits and then clamped: 2,000,000,000 × 3 does not fit into 32 bits and
        // becomes 2,147,483,647 instead of wrapping.
        const int64_t multiplied =
            static_cast<int64_t>(g->m_RewardCoin) * (rewards ? rewards->ResultAdCoinPow : 1);
        g->m_RewardCoin = static_cast<int32_t>(
            std::clamp<int64_t>(multiplied, 0, std::numeric_limits<int32_t>::max()));
        if (::HudManager* hud = g->HudManager.Get()) hud->UpdateRewardCoin(g->m_RewardCoin);
    });
}

void GameManager::OnValueChangeSoundToggle(bool on) {
    if (SoundManager* sounds = Sounds()) sounds->SetEnable(on);
}

void GameManager::OnValueChangeVibrationToggle(bool) {}

// ---------------------------------------------------------------------------------------------
// Roulette and skin offer

void GameManager::OnNotificationClickClimeRoulette(GameEvent& ev) {
    if (::HudManager* hud = HudManager.Get()) hud->HideRoulette();
    // The claim pays only through the video; the grant waits for its answer.
    m_RewardCoin = 0;
    // The pointer form of any_cast gives null for an empty payload or another type. No video is
    // requested then, and the win is granted with 0 coins.
    if (const int32_t* amount = std::any_cast<int32_t>(&ev.Param)) {
        const int32_t coins = *amount;
        const sw::Ref<GameManager> self(this);
        m_rewardAnswerPending = true;
        ShowRewarded("roulette_coin", [self, coins](bool completed) {
            GameManager* g = self.Get();
            if (!g) return;
            g->m_rewardAnswerPending = false;
            if (completed) g->m_RewardCoin = coins;
        });
    }
    // Started without waiting for the video. The coroutine itself waits until
    // m_rewardAnswerPending is cleared, and by then m_RewardCoin is either the claimed amount or
    // still 0.
    StartMysteriousBonus();
}

void GameManager::OnNotificationClickCancelRoulette(GameEvent& ev) {
    if (::HudManager* hud = HudManager.Get()) hud->HideRoulette();
    // Cancelling pays the amount that the event carries, without a video; a missing or differently
    // typed payload pays 0.
    const int32_t* amount = std::any_cast<int32_t>(&ev.Param);
    m_RewardCoin = amount ? *amount : 0;
    StartMysteriousBonus();
    // The level just won: its advance is already stored.
    SdkController::creatCPAd("game_win", m_Level, nullptr);
}

// The offer stays open until a video succeeds: after a failed one m_bMysteriousBonusDemo is still
// true, so the player can try again or cancel. On success the flag is cleared even if the skin was
// owned already, because MysteriousBonusDemoCoroutine waits for it.
void GameManager::OnNotificationClickClaimSkin(GameEvent&) {
    const sw::Ref<GameManager> self(this);
    SdkController::creatVideoAd(kClaimSkinPlacement, [self](bool success) {
        GameManager* g = self.Get();
        // A second video for an offer that was already answered grants nothing more.
        if (!success || !g || !g->m_bMysteriousBonusDemo) return;
        Data::SkinData skins = Data::Skin();
        const std::vector<std::string>& owned = skins.HaveSkin;
        if (std::find(owned.begin(), owned.end(), g->MysteriousBonusSkin) == owned.end()) {
            sw::Log::Info("GameManager: claiming the secret skin " + g->MysteriousBonusSkin);
            skins.UnlockSkin(g->MysteriousBonusSkin);
        }
        g->m_bMysteriousBonusDemo = false;
    });
}

void GameManager::OnNotificationClickCancelSkin(GameEvent&) {
    // Clearing the flag is the whole answer: the waiting coroutine sees it in a later frame,
    // closes the offer and plays the next level.
    m_bMysteriousBonusDemo = false;
    SdkController::creatCPAd(kCancelSkinPlacement, m_Level, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Coins and advertisements

void GameManager::AddCoin(int coin, const std::string& type_str) {
    // Summed wide so that a huge amount neither wraps around nor turns the balance negative.
    const int64_t sum = static_cast<int64_t>(Data::Coin()) + coin;
    // The balance stays between 0 and the largest 32-bit value: 50 coins with -80 added give 0,
    // not -30.
    Data::SetCoin(
        static_cast<int>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max())));
    if (::HudManager* hud = HudManager.Get()) hud->UpdateCoin(Data::Coin());
    // Reports the amount asked for, not the change after clamping, and sends nothing for 0.
    if (coin > 0) {
        SendFirebaseEvent::SendEarnVirtualCurrency(type_str, coin);
    } else if (coin < 0) {
        // Negated in 64 bits, because the lowest int has no positive counterpart in 32 bits; the
        // minimum then brings it back into range.
        const int64_t spent = -static_cast<int64_t>(coin);
        SendFirebaseEvent::SendSpendVirtualCurrency(
            type_str,
            static_cast<int>(std::min<int64_t>(spent, std::numeric_limits<int32_t>::max())));
    }
}

// Keeps one request at a time: a new call replaces the type, the callback and the registration of
// the one before. Both ways out go through AfterHideRewardedAdEvent. Without a services root it is
// called at once with false, so a caller that waits for the answer, as the roulette does, is not
// left waiting.
void GameManager::ShowRewarded(const std::string& type, std::function<void(bool)> callback) {
    adType = type;
    AdRewardedCallback = std::move(callback);
    ThirdPartyManager* services = StaticValues::ThirdPartyManager();
    if (!services) {
        sw::Log::Warning("GameManager: no services root for the rewarded advertisement \"" + type +
                         "\"");
        AfterHideRewardedAdEvent(false);
        return;
    }
    // Drops the registration of an earlier request first, so one advertisement is not answered
    // twice.
    services->RewardedAdCallback().Remove(m_rewardedToken);
    const sw::Ref<GameManager> self(this);
    // Registered before the advertisement is shown, so an answer given during ShowRewardedAd is
    // not missed.
    m_rewardedToken = services->RewardedAdCallback().Add([self](bool completed) {
        if (GameManager* g = self.Get()) g->AfterHideRewardedAdEvent(completed);
    });
    services->ShowRewardedAd();
    SendFirebaseEvent::SendDadPlayReward(type);
}

void GameManager::AfterHideRewardedAdEvent(bool completed) {
    // The registration serves a single answer; left in place, it would also react to a later
    // advertisement that this request did not ask for.
    if (ThirdPartyManager* services = StaticValues::ThirdPartyManager())
        services->RewardedAdCallback().Remove(m_rewardedToken);
    m_rewardedToken = 0;
    // Taken out first: the callback may start another request.
    std::function<void(bool)> callback = std::move(AdRewardedCallback);
    AdRewardedCallback = nullptr;
    ActionExtensions::Call(callback, completed);
}

// ---------------------------------------------------------------------------------------------
// Food, sounds, vibrations

sw::GameObject* GameManager::CreateFood(FoodType type) {
    // The list is indexed by the enumerator's value, so its order has to follow FoodType. A
    // negative value turns into a huge size_t and fails the same range check as one past the end.
    // Callers must be ready for null, as ReplaceFood is.
    const auto index = static_cast<size_t>(type);
    if (index >= FoodPrefabList.size() || !FoodPrefabList[index].IsSet()) {
        sw::Log::Error("GameManager: no food template for " + std::string(sw::EnumToString(type)));
        return nullptr;
    }
    return FoodPrefabList[index].Instantiate();
}

sw::GameObject* GameManager::CreatePhysicsFood(FoodType type) {
    // The same rule as in CreateFood: the physical templates have to stand in FoodType order too,
    // and a gap gives null.
    const auto index = static_cast<size_t>(type);
    if (index >= PhysicsFoodPrefabList.size() || !PhysicsFoodPrefabList[index].IsSet()) {
        sw::Log::Error("GameManager: no physical food template for " +
                       std::string(sw::EnumToString(type)));
        return nullptr;
    }
    return PhysicsFoodPrefabList[index].Instantiate();
}

// Lets one pattern through per wait and drops the others instead of delaying them. With a wait of
// 0.1 s, calls at 1.00, 1.05 and 1.12 play the first and the third, since the dropped one does not
// restart the wait. The absolute difference also lets a pattern through when the clock has gone
// back by more than the wait.
void GameManager::Haptic(sw::HapticPattern type) {
    if (!Data::IsVibrationOn()) return;
    const float t = sw::Time::time();
    if (std::fabs(t - m_LastHapticTime) > OptionSetting::HapticWaitSecond()) {
        m_LastHapticTime = t;
        sw::Platform::Haptics().Play(type);
    }
}

void GameManager::ShakeCamera(float pow) {
    // A strength of 0 or less means no shake, so the option can switch the effect off.
    if (pow <= 0.0f) return;
    if (sw::ImpulseSource* source = ImpulseSource.Get()) source->GenerateImpulse(pow);
}

void GameManager::OnPlayerGetFood(Food* food) {
    if (!food) return;
    if (food->IsBad()) {
        if (SoundManager* sounds = Sounds()) sounds->PlaySound(SoundManager::SoundId::GetBadFood);
        Haptic(HapticSetting::GetFoodBad());
        ShakeCamera(OptionSetting::BadFoodShakeCameraPow());
        if (::Player* player = Player.Get())
            player->ShakeBody(OptionSetting::BadFoodShakeBodyPow());
    } else {
        if (SoundManager* sounds = Sounds()) sounds->PlaySound(SoundManager::SoundId::GetGoodFood);
        Haptic(HapticSetting::GetFoodGood());
    }
    // A live preview of the face during the run. It recounts the whole stack at every pickup
    // instead of keeping totals, so food dropped in between is accounted for.
    if (DebugOptions::Current().RealTimeFaceChange) {
        const DebugOptions& debug = DebugOptions::Current();
        int n = 0, b = 0, h = 0;
        if (const ::Player* player = Player.Get()) {
            for (const sw::Ref<Food>& ref : player->GetFoodList()) {
                const Food* item = ref.Get();
                if (!item) continue;
                ++n;
                if (item->IsBad()) ++b;
                if (item->IsHot()) ++h;
            }
        }
        // The good share minus the bad share, each measured against its own maximum. With maxima
        // of 10 and 4, a stack of 5 good and 1 bad gives 0.5 - 0.25 = 0.25. The maxima are
        // divisors, so they must not be 0.
        const float tasty = std::clamp(
            static_cast<float>(n - b) / static_cast<float>(debug.RealTimeFaceChange_GoodMax) -
                static_cast<float>(b) / static_cast<float>(debug.RealTimeFaceChange_BadMax),
            -1.0f, 1.0f);
        const float hot =
            std::clamp(static_cast<float>(h) / static_cast<float>(debug.RealTimeFaceChange_HotMax),
                       0.0f, 1.0f);
        if (ResultFace* face = CurrentResultFace()) face->UpdateFaceBlend(tasty, hot);
    }
}

void GameManager::OnPlayerDropFood(Food*) {
    Haptic(HapticSetting::DropFood());
}

void GameManager::OnPlayerDropAllFood() {
    if (SoundManager* sounds = Sounds()) sounds->PlaySound(SoundManager::SoundId::DropAll);
    Haptic(HapticSetting::DropAllFood());
}

// ---------------------------------------------------------------------------------------------
// Death, cameras, goal

void GameManager::OnPlayerDead(::Player::DeadType deadType) {
    // The player is stopped before anything else, so the run does not go on behind the failure
    // screen.
    if (::Player* player = Player.Get()) player->DisableMove();
    if (::HudManager* hud = HudManager.Get()) {
        hud->OpenFailureLogo();
        hud->OpenContinueButton();
    }
    if (SoundManager* sounds = Sounds()) sounds->PlaySound(SoundManager::SoundId::JingleFailure);
    // Only a fall switches the camera; after a trap the current view stays.
    if (deadType == ::Player::DeadType::Fall) FallCamera();
    SendFirebaseEvent::SendFailureType(deadType == ::Player::DeadType::Trap ? "trap" : "fall");
    SendFirebaseEvent::SendLevelEnd(false);
    // Comes last, so listeners of OnAttemptEnded find the failure screen already open.
    EndAttempt(deadType == ::Player::DeadType::Trap ? AttemptOutcome::Trap : AttemptOutcome::Fall);
}

void GameManager::SetFixCamera() {
    sw::VirtualCamera* game = VCamera_Game.Get();
    sw::VirtualCamera* fix = VCamera_Fix.Get();
    // The fixed camera takes over the game camera's position and rotation before the switch, so
    // the view does not jump. If either is missing, only the visibility changes.
    if (game && fix) {
        fix->transform()->SetPosition(game->transform()->position());
        fix->transform()->SetRotation(game->transform()->rotation());
    }
    Show(VCamera_Game, false);
    Show(VCamera_Fix, true);
}

void GameManager::SetGameCamera() {
    Show(VCamera_Game, true);
    Show(VCamera_Fix, false);
}

// With the follow switched off, its object stays where it was when the fall began; ReInitGame
// switches it on again.
void GameManager::FallCamera() {
    if (FollowTarget* follow = FallCameraPos.Get()) follow->SetEnabled(false);
    Show(FallVCamera, true);
}

void GameManager::GoalCamera() {
    Show(VCamera_Game, false);
    if (GoalGrid* goal = CurrentGoal()) {
        Show(goal->VCamera_Goal, true);
        Show(goal->VCamera_Result, false);
        if (sw::GameObject* face = goal->ResultFace.Get())
            sw::Tweens::LocalRotate(face->transform(), kGoalFaceTilt, kGoalFaceTiltSeconds);
    }
    // The attempt ends before the result starts, so listeners hear of the goal first, and a death
    // reported after it no longer counts as an outcome.
    EndAttempt(AttemptOutcome::Goal);
    // Set before the start, because the coroutine clears it itself at its end. The handle is kept
    // so that ReInitGame can stop a result that is still running.
    m_resultRunning = true;
    m_resultRoutine = StartCoroutine(ResultDemoCoroutine());
}

void GameManager::EndAttempt(AttemptOutcome outcome) {
    // Only the first outcome of an attempt is reported; one that comes before StartGame or after
    // another outcome is ignored. The flag falls before the listeners run, so a listener that
    // calls back in here does not report twice.
    if (!m_attemptOpen) return;
    m_attemptOpen = false;
    OnAttemptEnded.Invoke(outcome);
}

// Null when the stage, the goal, the face object or its component is missing, so each caller
// checks it.
ResultFace* GameManager::CurrentResultFace() const {
    GoalGrid* goal = CurrentGoal();
    sw::GameObject* face = goal ? goal->ResultFace.Get() : nullptr;
    return face ? face->GetComponent<ResultFace>() : nullptr;
}

// Appends the food the player holds to stack and the food of the recorded layout to course,
// leaving out destroyed items. The results are raw pointers, so they must not be kept across a
// wait; ResultDemoCoroutine turns them into values at once.
void GameManager::CollectResultFood(std::vector<Food*>& stack, std::vector<Food*>& course) const {
    if (const ::Player* player = Player.Get())
        for (const sw::Ref<Food>& ref : player->GetFoodList())
            if (Food* food = ref.Get()) stack.push_back(food);
    if (const StageLayout* layout = GetCurrentStageLayout())
        for (const FoodInfo& info : layout->m_FoodInfoList)
            if (Food* food = info.Object.Get()) course.push_back(food);
}

namespace {

// Copies the type and the bad and hot flags out of each item, so the judging no longer depends on
// live food. Null entries are left out and do not count.
std::vector<ResultEvaluation::Item> Items(std::span<Food* const> foods) {
    std::vector<ResultEvaluation::Item> items;
    items.reserve(foods.size());
    for (const Food* food : foods)
        if (food) items.push_back({food->Type, food->IsBad(), food->IsHot()});
    return items;
}

}  // namespace

// This and the next two functions only convert live food for ResultEvaluation, which
// ResultDemoCoroutine calls directly with its own copies, so both ways follow the same rules.
int32_t GameManager::GetResultStar(std::span<Food* const> getFoodlist,
                                   std::span<Food* const> allFoodlist) {
    return ResultEvaluation::GetResultStar(Items(getFoodlist), Items(allFoodlist));
}

ResultFace::ResultType GameManager::GetResultFaceType(std::span<Food* const> getFoodlist,
                                                      std::span<Food* const> allFoodlist) {
    return ResultEvaluation::GetResultFaceType(Items(getFoodlist), Items(allFoodlist));
}

ResultFace::HotType GameManager::GetHotType(std::span<Food* const> getFoodlist) {
    return ResultEvaluation::GetHotType(Items(getFoodlist));
}

void GameManager::ToResult(int star, bool hot, bool stageClear) {
    if (GoalGrid* goal = CurrentGoal()) Show(goal->VCamera_Goal, false);
    ::HudManager* hud = HudManager.Get();
    if (hud) {
        hud->OpenResult();
        hud->DisplayMainObjects();
        if (stageClear)
            hud->OpenCompleteLogo();
        else
            hud->OpenFailureLogo();
    }
    // The name is made from the stack as it is now. It is stored even without a HUD, so
    // m_lastResult is complete when OnResultShown fires.
    std::vector<FoodType> types;
    if (const ::Player* player = Player.Get())
        for (const sw::Ref<Food>& ref : player->GetFoodList())
            if (const Food* food = ref.Get()) types.push_back(food->Type);
    m_lastResult.Name = SandwichNaming::GenerateName(types, star, hot);
    if (hud) hud->OpenSandwichName(m_lastResult.Name);
}

// Runs the result as steps with waits between them: the drop into the mouth, the reaction, the
// jingle, the food list, the stars and the reward. Stage, player and HUD are looked up again after
// the waits, since they may have gone. ReInitGame can stop it at any wait; the remaining steps,
// OnResultShown included, then do not happen.
sw::Coroutine GameManager::ResultDemoCoroutine() {
    if (ResultFace* face = CurrentResultFace()) face->ResetFace();

    // The sandwich drops into the mouth; there is no time-out.
    while (true) {
        GoalGrid* goal = CurrentGoal();
        ::Player* player = Player.Get();
        const sw::GameObject* face = goal ? goal->ResultFace.Get() : nullptr;
        const Food* upper = player ? player->GetTopToast() : nullptr;
        // A missing face, player or upper slice ends the wait too, as the condition could
        // otherwise never come true. With the face at a height of 5, the sandwich is in once the
        // slice is at 4 or lower.
        if (!face || !upper ||
            upper->transform()->position().y <= face->transform()->position().y - kMouthDepth)
            break;
        co_await sw::WaitForNextFrame();
    }
    if (GoalGrid* goal = CurrentGoal()) {
        Show(goal->VCamera_Goal, false);
        Show(goal->VCamera_Result, true);
    }

    // Judged as the sandwich is now; values, so nothing is held across the waits.
    std::vector<ResultEvaluation::Item> stack, course;
    std::vector<FoodType> types;
    {
        std::vector<Food*> stackFood, courseFood;
        CollectResultFood(stackFood, courseFood);
        stack = Items(stackFood);
        course = Items(courseFood);
        for (const ResultEvaluation::Item& item : stack) types.push_back(item.FoodType);
    }
    // Cleared first, because the fields are filled one by one over several waits and would
    // otherwise mix with the last result.
    m_lastResult = {};
    m_lastResult.Face = ResultEvaluation::GetResultFaceType(stack, course);
    m_lastResult.Hot = ResultEvaluation::GetHotType(stack);
    if (ResultFace* face = CurrentResultFace())
        face->StartResult(m_lastResult.Face, m_lastResult.Hot);
    if (::HudManager* hud = HudManager.Get())
        hud->OpenFukidahi(static_cast<int>(m_lastResult.Face));
    co_await sw::WaitForSeconds(kReactionSeconds);

    const int32_t star = ResultEvaluation::GetResultStar(stack, course);
    const bool stageClear = ResultEvaluation::IsStageClear(star);
    m_lastResult.Star = star;
    m_lastResult.StageClear = stageClear;
    if (SoundManager* sounds = Sounds())
        sounds->PlaySound(stageClear ? SoundManager::SoundId::JingleSuccess
                                     : SoundManager::SoundId::JingleFailure);
    co_await sw::WaitForSeconds(kJingleSeconds);

    if (::HudManager* hud = HudManager.Get()) {
        hud->HideRewardCoin();
        hud->HideRewardAdPow();
        hud->EnableMainObjects();
        // The sequence waits here until the list has finished opening; without a HUD it goes
        // straight on.
        co_await hud->OpenResultFoodListCoroutine(types);
    }

    // Two counts are in play from here: the displayed stars and the coins go by shown, while the
    // clear verdict and the sandwich name go by star.
    const int32_t shown = ResultEvaluation::ShownStar(star, stageClear);
    m_lastResult.ShownStar = shown;
    if (::HudManager* hud = HudManager.Get()) hud->OpenStar(shown);
    const bool hotFace = m_lastResult.Face == ResultFace::ResultType::HOT ||
                         m_lastResult.Face == ResultFace::ResultType::HOT_EX;
    ToResult(star, hotFace, stageClear);
    co_await sw::WaitForSeconds(kRewardSeconds);

    const bool roulette = OptionSetting::EnableRouletteBonus();
    const RewardSetting* rewards = RewardSetting::Instance();
    const int32_t coin = rewards ? rewards->GetStarCoin(shown) : 0;
    // Set before any button opens, because their handlers lead to the grant that pays this amount;
    // the roulette is shown with it as well.
    m_RewardCoin = coin;
    const ResultEvaluation::RewardPlan plan =
        ResultEvaluation::PlanReward(coin, stageClear, roulette);
    if (stageClear && roulette && !plan.ShowRoulette)
        sw::Log::Warning("GameManager: the reward for " + std::to_string(shown) +
                         " stars is 0; the Next button takes the roulette's place");
    if (plan.ShowRoulette) {
        co_await sw::WaitForSeconds(OptionSetting::RouletteAppearTime());
        if (::HudManager* hud = HudManager.Get()) hud->CloseResultFoodList();
        co_await sw::WaitForSeconds(kRouletteAfterFoodListSeconds);
        if (::HudManager* hud = HudManager.Get()) hud->ShowRoulette(m_RewardCoin);
    } else if (plan.ShowRewardCoin) {
        if (::HudManager* hud = HudManager.Get()) {
            hud->ShowRewardCoin(coin);
            // Without reward settings the factor shown is 1, the same fallback that
            // OnClickAdSenseButton pays by.
            hud->ShowRewardAdPow(rewards ? rewards->ResultAdCoinPow : 1);
        }
    }

    if (::HudManager* hud = HudManager.Get()) {
        if (plan.OpenNextButton) hud->OpenNextButton();
        if (plan.OpenContinueButton) hud->OpenContinueButton();
    }
    if (stageClear) {
        // Stored with the reward when it is granted: a level left before that is played
        // again from the state before the win.
        m_wonLevelOpen = true;
        // Only the report goes out now; RecordLevelEnd follows in GrantWin, and only while
        // m_wonLevelOpen is set.
        SendFirebaseEvent::ReportLevelEnd(true);
    } else {
        SendFirebaseEvent::SendFailureType("zero_star");
        SendFirebaseEvent::SendLevelEnd(false);
    }

    // Listeners hear of the result one frame after the buttons opened, and find m_resultRunning
    // already false.
    co_await sw::WaitForNextFrame();
    m_resultRunning = false;
    OnResultShown.Invoke();
}

void GameManager::StartMysteriousBonus() {
    StartCoroutine(MysteriousBonusDemoCoroutine());
}

// Walks the current order, whose numbers are indices into the secret page, and returns the first
// skin the player does not own. With the order 2, 0, 1 and the skin at 2 owned, it returns the one
// at 0. An index outside the page is skipped, so one bad entry does not block the rest. Nothing
// comes back when all are owned or a setting is missing, and the bonus is then left out.
std::optional<std::string> GameManager::GetNextMysteriousBonusSkin() const {
    const BreadSkinPageSetting* pages = BreadSkinPageSetting::Instance();
    const SkinPage* page = pages ? pages->GetMysteriousBonusPageSetting() : nullptr;
    if (pages && !page) sw::Log::Error("GameManager: the bread pages have no secret page");
    const MysteriousSkinSetting* orders = MysteriousSkinSetting::Instance();
    const SkinOrder* order = orders ? orders->CurrentOrder() : nullptr;
    if (!page || !order) return std::nullopt;
    const std::vector<std::string> owned = Data::Skin().HaveSkin;
    for (const int32_t k : order->Order) {
        if (k < 0 || static_cast<size_t>(k) >= page->SkinList.size()) {
            sw::Log::Error("GameManager: secret skin order index " + std::to_string(k) +
                           " is outside the secret page");
            continue;
        }
        const std::string& id = page->SkinList[static_cast<size_t>(k)];
        if (std::find(owned.begin(), owned.end(), id) == owned.end()) return id;
    }
    return std::nullopt;
}

// Gauge points for one win: the fast rate until the player owns MysteriousLatterRateNum breads,
// the latter rate from then on. With a limit of 5, owning 4 still gives the fast rate and owning 5
// the latter. Only skins listed in BreadSkinSetting count, so other owned ids do not change the
// rate.
int GameManager::GetMysteriousBonusRate() const {
    int ownedBread = 0;
    if (const BreadSkinSetting* bread = BreadSkinSetting::Instance()) {
        const std::vector<std::string> owned = Data::Skin().HaveSkin;
        for (const BreadSkin& skin : bread->SettingList)
            if (std::find(owned.begin(), owned.end(), skin.ID) != owned.end()) ++ownedBread;
    }
    return ownedBread < OptionSetting::MysteriousLatterRateNum()
               ? OptionSetting::MysteriousFastRate()
               : OptionSetting::MysteriousLatterRate();
}

// Settles a won level before any of the bonus is shown. It takes the coins out of m_RewardCoin,
// works out the gauge and stores everything together. m_gaugeFrom, m_gaugeAdd and m_gaugeOffer
// stay behind for the coroutine, which only displays what is already stored. Without a bonus skin
// the stored gauge is left untouched.
void GameManager::GrantWin(const std::optional<std::string>& bonusSkin) {
    const int level = Data::CurrentLevel();
    const int coins = m_RewardCoin;
    // Emptied as soon as it is read, so another grant cannot pay the same reward again.
    m_RewardCoin = 0;
    m_gaugeFrom = Data::MysteriousPercent();
    m_gaugeAdd = bonusSkin ? GetMysteriousBonusRate() : 0;
    // With a full mark of 100, 90 + 20 makes 110: the offer opens and 10 stays in the store. 50 +
    // 20 stores 70 and opens nothing.
    const int gauge = Data::SaturatingAdd(m_gaugeFrom, m_gaugeAdd);
    m_gaugeOffer = bonusSkin && gauge >= kMysteriousFullPercent;
    // Written before the commit: a kill test compares the store with it.
    sw::Log::Info("GameManager: level " + std::to_string(level) + " won: " + std::to_string(coins) +
                  " coins, gauge " + std::to_string(m_gaugeFrom) + " -> " + std::to_string(gauge) +
                  (m_gaugeOffer ? " (offer)" : "") + ", next level " +
                  std::to_string(Data::NextLevel(level)));
    {
        // Coins, gauge, level record and next level belong to one transaction that lasts until the
        // end of this block, so an interruption does not leave the coins stored without the
        // advance. A new change that is part of a win belongs in here too.
        sw::Prefs::Transaction win;
        AddCoin(coins, "level_end");
        // Taken off as the offer opens: a cancelled or abandoned offer is gone.
        if (bonusSkin)
            Data::SetMysteriousPercent(m_gaugeOffer ? gauge - kMysteriousFullPercent : gauge);
        // Recorded once per won level: the flag is cleared in the same transaction, so a grant
        // without a new win records nothing.
        if (m_wonLevelOpen) SendFirebaseEvent::RecordLevelEnd();
        m_wonLevelOpen = false;
        Data::SetCurrentLevel(Data::NextLevel(level));
    }
    // Progress is not left in the log alone for long.
    sw::Prefs::RequestCheckpoint();
}

// Stores the win first and shows the gauge afterwards, so leaving during the animation loses only
// the display. Each way out clears m_mysteriousRunning and then calls PlayLevel with the stored
// level, which GrantWin has already advanced. Without a skin to win that happens at once;
// otherwise the gauge is shown and, when it is full, the offer.
sw::Coroutine GameManager::MysteriousBonusDemoCoroutine() {
    SdkController::creatYsAD(false);
    // A requested video is waited for before anything is granted: its callback may still change
    // m_RewardCoin, and GrantWin reads that amount only once.
    m_mysteriousRunning = true;
    while (m_rewardAnswerPending) co_await sw::WaitForNextFrame();
    std::optional<std::string> skin;
    if (OptionSetting::EnableMysteriousBonus()) skin = GetNextMysteriousBonusSkin();
    GrantWin(skin);
    if (!skin) {
        m_mysteriousRunning = false;
        PlayLevel(Data::CurrentLevel());
        co_return;
    }

    // The claim handler unlocks the skin named here and refuses while the flag below is false, so
    // both are set before the offer can appear.
    MysteriousBonusSkin = *skin;
    m_bMysteriousBonusDemo = true;
    // The HUD is looked up again after every wait: it may be gone by then.
    const auto hud = [this] { return HudManager.Get(); };
    if (::HudManager* h = hud()) {
        h->CloseStar();
        h->HideResultFoodList();
        h->CloseCompleteLogo();
        h->CloseFailureLogo();
        h->CloseContinueButton();
        h->CloseNextButton();
        h->HideMainObjects();
        h->HideFukidahi();
        h->HideRewardAdPow();
        h->HideRewardCoin();
    }

    const int count = m_gaugeFrom;
    const int add = m_gaugeAdd;
    const bool offer = m_gaugeOffer;
    if (::HudManager* h = hud()) {
        h->SetMysteriousGauge(count);
        h->OpenMysteriousGauge();
    }
    co_await sw::WaitForSeconds(kMysteriousOpenWait);

    // Shows one point per step and stops at the full mark. From 50 with 20 to add it shows 50 to
    // 69, and the call after the loop sets the final 70. From 90 with 20 to add and a full mark of
    // 100 it ends at 100; the remaining 10 are in the store but not shown.
    for (int i = 0; i < add && count + i <= kMysteriousFullPercent; ++i) {
        if (::HudManager* h = hud()) h->SetMysteriousGauge(count + i);
        co_await sw::WaitForSeconds(kMysteriousCountStep);
    }
    if (::HudManager* h = hud())
        h->SetMysteriousGauge(std::min(Data::SaturatingAdd(count, add), kMysteriousFullPercent));
    co_await sw::WaitForSeconds(kMysteriousShowWait);

    if (::HudManager* h = hud()) h->CloseMysteriousGauge();
    co_await sw::WaitForSeconds(kMysteriousCloseWait);

    if (!offer) {
        // No offer opened: nothing waits for an answer.
        m_bMysteriousBonusDemo = false;
        co_await sw::WaitForSeconds(kMysteriousOfferWait);
        m_mysteriousRunning = false;
        PlayLevel(Data::CurrentLevel());
        co_return;
    }
    // The offer has no time limit: it stays until the claim or the cancel handler clears
    // m_bMysteriousBonusDemo.
    if (::HudManager* h = hud()) {
        h->OpenClaimBreadInfo();
        h->OpenClaimBreadButton();
        h->OpenMysteriousBread(MysteriousBonusSkin);
    }
    co_await sw::WaitForSeconds(kMysteriousOfferWait);

    while (m_bMysteriousBonusDemo) co_await sw::WaitForNextFrame();

    if (::HudManager* h = hud()) {
        h->CloseClaimBreadInfo();
        h->CloseClaimBreadButton();
        h->CloseMysteriousBread();
    }
    co_await sw::WaitForSeconds(kMysteriousOfferWait);
    m_mysteriousRunning = false;
    PlayLevel(Data::CurrentLevel());
}

// ---------------------------------------------------------------------------------------------
// Stage layouts

GameManager::StageLayout GameManager::StageLayout::Instance(const StageData& stageData) {
    StageLayout layout;
    // Records every Food below FoodRoot with the position and rotation it has at this moment; a
    // stage without a FoodRoot gives an empty layout. Each entry is checked through Object.Get()
    // when it is used, so items destroyed later are skipped.
    if (const sw::Transform* root = stageData.FoodRoot.Get()) {
        for (Food* food : root->gameObject()->GetComponentsInChildren<Food>(true)) {
            const sw::Transform* t = food->transform();
            layout.m_FoodInfoList.push_back(FoodInfo{food, t->position(), t->rotation()});
        }
    }
    return layout;
}

// Keeps the first record of a scene unless clear asks for a new one. Recording again after play
// would store moved food as the starting layout.
void GameManager::PushStageLayout(const std::string& sceneName, const StageData& stageData,
                                  bool clear) {
    auto it = m_StageLayoutList.find(sceneName);
    if (it == m_StageLayoutList.end())
        m_StageLayoutList.emplace(sceneName, StageLayout::Instance(stageData));
    else if (clear)
        it->second = StageLayout::Instance(stageData);
}

void GameManager::PushStageLayoutAll() {
    StageSceneManager* stages = Stages();
    if (!stages) return;
    for (const StageSceneManager::StageSceneInfo& info : stages->StageSceneList) {
        const StageData* stage = info.StageData.Get();
        // Block-built stages are left out here, because ReInitGame records them each time it
        // prepares one.
        if (stage && !stage->IsBlockBuild) PushStageLayout(info.SceneName, *stage, false);
    }
}

// Null when the scene has no record. ReplaceFood erases the record of the current scene, so the
// pointer must not be kept across it.
const GameManager::StageLayout* GameManager::GetStageLayout(const std::string& sceneName) const {
    auto it = m_StageLayoutList.find(sceneName);
    return it == m_StageLayoutList.end() ? nullptr : &it->second;
}

const GameManager::StageLayout* GameManager::GetCurrentStageLayout() const {
    StageSceneManager* stages = Stages();
    return stages ? GetStageLayout(stages->GetCurrentStageSceneInfo().SceneName) : nullptr;
}

// Brings back only position and rotation; the rest of an item's state is left to the Initialize
// pass that ReInitGame runs later. Destroyed items are skipped.
void GameManager::RestoreStageLayout(const std::string& sceneName) {
    const StageLayout* layout = GetStageLayout(sceneName);
    if (!layout) return;
    for (const FoodInfo& info : layout->m_FoodInfoList) {
        if (Food* food = info.Object.Get()) {
            food->transform()->SetPosition(info.Position);
            food->transform()->SetRotation(info.Rotate);
        }
    }
}

// Socks are handled together with poop, and ReplaceBadFood leaves both out, so the two options
// never pick the same type.
void GameManager::ReplacePoop() {
    ReplaceFood([](FoodType t) { return t == FoodType::SOCKS || t == FoodType::POOP; },
                static_cast<FoodType>(OptionSetting::ReplacePoopFood()));
}

void GameManager::ReplaceBadFood() {
    ReplaceFood(
        [](FoodType t) { return Food::IsBad(t) && t != FoodType::SOCKS && t != FoodType::POOP; },
        static_cast<FoodType>(OptionSetting::ReplaceBadFood()));
}

// Swaps each food whose type matches for a new item made from the replacement's template, then
// lets the active food creators below TrapRoot update their lists. The caller has to push the
// layout again afterwards, as ReInitGame does.
void GameManager::ReplaceFood(bool (*match)(FoodType), FoodType replacement) {
    StageSceneManager* stages = Stages();
    StageData* stage = stages ? stages->GetCurrentStageData() : nullptr;
    if (!stage) return;
    if (sw::Transform* root = stage->FoodRoot.Get()) {
        // Collected before the first change, because the loop adds and destroys items below the
        // root that is being searched. The Refs also catch an item that disappeared together with
        // an earlier one.
        std::vector<sw::Ref<Food>> found;
        for (Food* food : root->gameObject()->GetComponentsInChildren<Food>(true))
            if (match(food->Type)) found.emplace_back(food);
        for (const sw::Ref<Food>& ref : found) {
            Food* old = ref.Get();
            if (!old) continue;
            sw::GameObject* created = CreateFood(replacement);
            // Without a template the old item stays: a course never loses food to a gap.
            if (!created) continue;
            sw::Transform* t = created->transform();
            t->SetParent(old->transform()->parent(), true);
            // In the old item's place among its siblings, so the course's order stays.
            t->SetSiblingIndex(old->transform()->GetSiblingIndex());
            t->SetPosition(old->transform()->position());
            // Only the place comes from the old item. Its rotation is not copied: the new one gets
            // the identity rotation within its parent.
            t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            if (Food* food = created->GetComponent<Food>()) food->InitialHide = old->InitialHide;
            // Removed at once and not later, so the layout push and the Initialize pass that
            // follow in ReInitGame do not find the old item again.
            sw::DestroyImmediate(old->gameObject());
        }
    }
    if (sw::Transform* traps = stage->TrapRoot.Get())
        for (FoodCreate* creator : traps->gameObject()->GetComponentsInChildren<FoodCreate>(false))
            creator->UpdateFoodList();
    // The record refers to items that may just have been destroyed, so it is dropped; the next
    // push then stores the course as it is now.
    m_StageLayoutList.erase(stages->GetCurrentStageSceneInfo().SceneName);
}
