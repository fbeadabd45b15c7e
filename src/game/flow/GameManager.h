#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/coroutine/Coroutine.h"
#include "engine/platform/HapticPattern.h"
#include "game/flow/GameEvent.h"
#include "game/flow/ResultEvaluation.h"
#include "game/flow/SceneSingleton.h"
#include "game/runner/FoodType.h"
#include "game/runner/Player.h"

namespace sw {
class GameObject;
class ImpulseSource;
class VirtualCamera;
}  // namespace sw
class CameraController;
class Food;
class GDPR_UI;
class OptionMenu;
class FollowTarget;
class HudManager;
class StageData;

// Runs the game in "Main": waits for the course scenes, prepares the course of the stored
// level, starts each run from the HUD's play button, reacts to food, death and the goal,
// pays coins and steps from one level to the next. Survives scene changes.
class GameManager : public SceneSingleton<GameManager> {
    SW_COMPONENT(GameManager)
public:
    // One food item's place when its course was snapshotted (world space).
    struct FoodInfo {
        sw::Ref<Food> Object;
        glm::vec3 Position{0.0f};
        glm::quat Rotate{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // One course's snapshot: every Food below its food root, depth first, inactive included.
    struct StageLayout {
        std::vector<FoodInfo> m_FoodInfoList;

        // Captures the items below stageData's FoodRoot as they stand now.
        static StageLayout Instance(const StageData& stageData);
    };

    // How a level attempt ended; what the headless game and tools watch.
    enum class AttemptOutcome : int32_t { Goal = 0, Trap = 1, Fall = 2 };

    // --- authored ---
    sw::Ref<::Player> Player;
    sw::Ref<::HudManager> HudManager;
    // Indexed by FoodType value; 18 entries each.
    std::vector<sw::TemplateRef> FoodPrefabList;
    std::vector<sw::TemplateRef> PhysicsFoodPrefabList;
    sw::Ref<sw::VirtualCamera> VCamera_Game;
    sw::Ref<sw::VirtualCamera> VCamera_Fix;
    sw::Ref<::CameraController> CameraController;
    sw::Ref<FollowTarget> FallCameraPos;
    sw::Ref<sw::VirtualCamera> FallVCamera;
    sw::Ref<sw::ImpulseSource> ImpulseSource;
    // The option menu and the consent window; the game is paused while either is shown.
    sw::Ref<::OptionMenu> optionMenu;
    sw::Ref<GDPR_UI> gdpr;

    // --- mysterious bonus (written by the skin offer's handlers) ---
    bool m_bMysteriousBonusDemo = false;
    std::string MysteriousBonusSkin;
    // What the next press of the Next button pays.
    int32_t m_RewardCoin = 0;
    // The pending rewarded advertisement request.
    std::string adType;
    std::function<void(bool)> AdRewardedCallback;

    // Raised once per level attempt when it ends (death, or the goal), after the game's own
    // handling; with the level and course it was played on.
    sw::Event<AttemptOutcome> OnAttemptEnded;

    static void Reflect(sw::Fields<GameManager>& f);

    // --- level flow ---
    // Prepares the course of the stored level for a run (the play button is shown).
    void ReInitGame();
    void StartGame();
    void NextLevel();
    void PlayLevel(int level);
    void RetryLevel();
    // Debug options: re-prepares the course of `level` without starting it.
    void SetGameLevel(int level);
    int Level() const { return m_Level; }
    // True once the start routine has prepared the first level.
    bool IsReady() const { return m_isReady; }
    // True while the result sequence of a reached goal runs.
    bool IsResultRunning() const { return m_resultRunning; }
    // True from the start of the mysterious-bonus sequence until it advances the level.
    bool IsMysteriousBonusRunning() const { return m_mysteriousRunning; }

    // --- called by the runner ---
    void OnPlayerDead(::Player::DeadType deadType);
    void GoalCamera();
    void SetFixCamera();
    void SetGameCamera();
    void FallCamera();
    void ShakeCamera(float pow);

    // --- coins, advertisements, food ---
    // Coin += coin, never below 0; stored at once and reported as earn or spend.
    void AddCoin(int coin, const std::string& type_str);
    void ShowRewarded(const std::string& adType, std::function<void(bool)> callback);
    void AfterHideRewardedAdEvent(bool completed);
    // A new item from FoodPrefabList[type] at the scene root; null for a missing template.
    sw::GameObject* CreateFood(FoodType type);
    // A new physical copy from PhysicsFoodPrefabList[type]; null for a missing template.
    sw::GameObject* CreatePhysicsFood(FoodType type);
    // At most one vibration per HapticWaitSecond; ones inside the interval are dropped.
    void Haptic(sw::HapticPattern type);
    void PlaySound_Cick();
    // The option menu's shown flag (its own checker pauses and resumes for it).
    void UpdateShowOption(bool value);

    // --- HUD and runner handlers ---
    void OnClickPlayButton();
    void OnClickNextButton();
    void OnClickAdSenseButton();
    void OnClickRetryButton();
    void OnValueChangeSoundToggle(bool on);
    void OnValueChangeVibrationToggle(bool on);
    void OnPlayerGetFood(Food* food);
    void OnPlayerDropFood(Food* food);
    void OnPlayerDropAllFood();
    void OnNotificationClickClaimSkin(GameEvent& ev);
    void OnNotificationClickCancelSkin(GameEvent& ev);
    void OnNotificationClickClimeRoulette(GameEvent& ev);
    void OnNotificationClickCancelRoulette(GameEvent& ev);

    // --- result and mysterious bonus ---
    // The judgement of the stack (bottom first, no bread) against the course's food.
    static int32_t GetResultStar(std::span<Food* const> getFoodlist,
                                 std::span<Food* const> allFoodlist);
    static ResultFace::ResultType GetResultFaceType(std::span<Food* const> getFoodlist,
                                                    std::span<Food* const> allFoodlist);
    static ResultFace::HotType GetHotType(std::span<Food* const> getFoodlist);
    // Opens the result screen: the result camera alone, the panel, the logo and the name.
    void ToResult(int star, bool hot, bool stageClear);
    // The result sequence, started at the goal.
    sw::Coroutine ResultDemoCoroutine();

    // What the last result showed; for tools and tests.
    struct ResultInfo {
        int32_t Star = 0;
        int32_t ShownStar = 0;
        ResultFace::ResultType Face = ResultFace::ResultType::SUCCESS;
        ResultFace::HotType Hot = ResultFace::HotType::Red;
        bool StageClear = false;
        std::string Name;
    };
    const ResultInfo& LastResult() const { return m_lastResult; }
    // Raised when the result sequence has opened its way on (Next, roulette or continue).
    sw::Event<> OnResultShown;
    void StartMysteriousBonus();
    // The sequence between a result and the next level. It begins by granting the win
    // (GrantWin) and then shows what was stored: the gauge, the offer, the next level.
    sw::Coroutine MysteriousBonusDemoCoroutine();
    // Stores what a won level changes in one commit: m_RewardCoin paid, the gauge raised (and
    // the 100 points of an offer taken off), the level's play count and the next level, so a
    // kill leaves either the state before the win or all of it. `bonusSkin` is the secret
    // skin the gauge works towards (none: the gauge stays).
    void GrantWin(const std::optional<std::string>& bonusSkin);
    // The first skin of the current order on the secret bread page that is not owned; none
    // when every one is owned, the order is empty or the tables are missing.
    std::optional<std::string> GetNextMysteriousBonusSkin() const;
    // Percentage points this level adds to the gauge: the fast rate while fewer bread skins
    // than MysteriousLatterRateNum are owned (every rarity counts), else the latter rate.
    int GetMysteriousBonusRate() const;
    // Full gauge, percent.
    static constexpr int kMysteriousFullPercent = 100;

    // --- stage layouts ---
    void PushStageLayout(const std::string& sceneName, const StageData& stageData, bool clear);
    void PushStageLayoutAll();
    // Null for a scene without a snapshot (the controller never asks for one).
    const StageLayout* GetStageLayout(const std::string& sceneName) const;
    const StageLayout* GetCurrentStageLayout() const;
    const std::map<std::string, StageLayout>& StageLayoutList() const { return m_StageLayoutList; }
    // Puts every item of the scene's snapshot back to its place.
    void RestoreStageLayout(const std::string& sceneName);
    // Replace socks and poop / the other bad food on the current course.
    void ReplacePoop();
    void ReplaceBadFood();

    float LastHapticTime() const { return m_LastHapticTime; }

    // The millisecond part (0..999) of the local clock, for the first seed; tests replace it.
    static int (*CurrentMillisecond)();

    void Start() override;
    void Update() override;

private:
    sw::Coroutine StartRoutine();
    void AttachHandlers();
    void RefreshLevelText();
    void ReplaceFood(bool (*match)(FoodType), FoodType replacement);
    void EndAttempt(AttemptOutcome outcome);
    void UpdateShowGdpr(bool value);

    // The stack and the course as the result judges them.
    void CollectResultFood(std::vector<Food*>& stack, std::vector<Food*>& course) const;
    ResultFace* CurrentResultFace() const;

    int32_t m_Level = 0;
    ResultInfo m_lastResult;
    std::map<std::string, StageLayout> m_StageLayoutList;
    float m_LastHapticTime = 0.0f;
    bool m_isShowOption = false;
    bool m_isShowGdpr = false;
    // The clock speed to give back once neither the consent window nor the menu shows.
    bool m_holdsTimeScale = false;
    float m_heldTimeScale = 1.0f;
    bool m_isReady = false;
    bool m_resultRunning = false;
    bool m_mysteriousRunning = false;
    // A cleared level whose play count is stored with its reward (GrantWin).
    bool m_wonLevelOpen = false;
    // A rewarded video whose answer decides m_RewardCoin is open: the grant waits for it.
    bool m_rewardAnswerPending = false;
    // The gauge as GrantWin stored it, for the sequence to show.
    int m_gaugeFrom = 0;
    int m_gaugeAdd = 0;
    bool m_gaugeOffer = false;
    sw::CoroutineHandle m_resultRoutine;
    bool m_attemptOpen = false;
    sw::EventToken m_rewardedToken = 0;
};
