#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/AutoPilot.h"
#include "app/headless/Sequence.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/runner/FoodType.h"

namespace sw {
class GameObject;
}
class GameEvent;
class GameManager;
class HudManager;
class Player;
class SkinSelectWindow;
class StageSceneManager;

// The game without a display, played by the autopilot: boots the first scene of the build
// list exactly as the windowed game does, presses the HUD's buttons, steers with drags and
// reports one line per level attempt: a death's at once, a goal's once its level is over (the
// result paid, the roulette and the skin offer answered). The clock steps by a fixed 1/60 s.
class HeadlessGame {
public:
    struct Options {
        // Cleared levels (goals whose result clears them) to reach before the game ends.
        int levels = 1;
        // One JSON object per line instead of readable text.
        bool json = false;
        // A level that fails this many attempts in a row ends the game.
        int maxFailuresInARow = 10;
        // Every this many levels (0: never) the home screen's skin window is opened before
        // the run: a skin is bought when the coins cover the price, else an owned one is
        // selected.
        int shopEveryLevels = 3;
        // Called after every frame stepped (the windowed game draws it); false ends the game.
        std::function<bool()> afterStep = {};
    };

    // A roulette the autopilot took after a result: what the game was told.
    struct RouletteTake {
        int level = 0;
        bool claimed = false;
        int coins = 0;
    };

    struct Attempt {
        int level = 0;
        std::string course;
        // "goal", "trap" or "fall".
        std::string outcome;
        // Bottom first.
        std::vector<FoodType> stack;
        // After a goal: the stars shown, the face's reaction and the sandwich's name.
        bool hasResult = false;
        int stars = 0;
        std::string face{};
        std::string name{};
        // The coin balance once the attempt's level is over.
        int coins = 0;
    };

    enum class Result : int32_t {
        // Every cleared level asked for was reached.
        Finished = 0,
        // A level failed maxFailuresInARow attempts in a row.
        GaveUp = 3,
        // The boot, an attempt or a result ran past its time limit.
        Stuck = 4,
        // afterStep asked to stop (the window closed).
        Stopped = 5,
        // A scene, template or settings asset could not be read: a scene at once, any other
        // once the run ends (the game carries on without it meanwhile).
        ContentError = 6,
        // The attempt lines could not be written (a closed pipe, a full disk).
        OutputError = 7,
    };

    static constexpr float kStep = 1.0f / 60.0f;
    // Frames the autopilot waits before pressing a button that appeared, like a person.
    static constexpr int kPressDelayFrames = 20;
    // Time limits, in frames: booting, one attempt, and waiting for a way on after an
    // attempt (a result takes about 7 s, the mysterious bonus up to 4 s more).
    static constexpr int kBootFrames = 60 * 60;
    static constexpr int kAttemptFrames = 60 * 180;
    static constexpr int kAfterGoalFrames = 60 * 30;

    // A claim whose video never pays out (failed, skipped) gives way to a decline after this.
    static constexpr int kRouletteClaimFrames = 60 * 10;

    // The autopilot claims the roulette through the rewarded video on odd levels and
    // declines it on even ones (and whenever the claim button is not shown).
    static bool ClaimsRoulette(int level) { return level % 2 != 0; }

    // The skin window: from pressing the skin button to pressing its close button.
    static constexpr int kShopFrames = 60 * 10;

    // What the autopilot did with skins: "buy", "select" (the skin window) and "claim",
    // "decline" (the mysterious bonus's offer), with the level and the skin.
    struct SkinAction {
        int level = 0;
        std::string action;
        std::string skin;
    };

    HeadlessGame(Options options, std::ostream& out);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // With a seed: seeds the shared random generator, and stores the seed as the player's
    // Seed when the preference store has none yet (a fresh data folder).
    static void ApplySeed(std::optional<int> seed);

    // Loads the first scene of the build list and steps until the first level is prepared.
    bool Boot();
    // The first content error met since this game was made; empty when none.
    const std::string& ContentError() const { return m_contentError; }
    // Boot (when not done yet), then plays until the options say to stop.
    Result Play();
    // One frame of Play, after Boot: the autopilot's move and one step; the result once the
    // game is over. For a loop that cannot block, as a browser's frame callback.
    std::optional<Result> Advance();

    // The records of this run, oldest first: at least the last kKeptRecords of each kind
    // (a long run drops older ones; standard output has them all).
    static constexpr size_t kKeptRecords = 256;
    const std::vector<Attempt>& Attempts() const { return m_attempts; }
    const std::vector<RouletteTake>& RouletteTakes() const { return m_rouletteTakes; }
    const std::vector<SkinAction>& SkinActions() const { return m_skinActions; }
    int Goals() const { return m_goals; }
    int64_t Frames() const { return m_frames; }
    sw::Engine& engine() { return m_engine; }
    // Null until "Main" is loaded.
    static GameManager* Game();

    // The line printed for an attempt (text or JSON, without the newline).
    static std::string FormatAttempt(const Attempt& attempt, bool json);

private:
    // A button the autopilot presses once it has shown for kPressDelayFrames in a row.
    struct DelayedPress {
        int shownFrames = 0;
        bool Press(sw::GameObject* buttonObject);
    };

    void Step();
    // What a run that ended with `result` reports, now that content errors are known.
    Result Ended(Result result);
    // Notes content errors met since the last call; true once a scene failed to load.
    bool ContentFailed();
    Result PlayUntilEnded();
    void OnAttemptEnded(int outcome);
    // Prints the attempt and keeps it, with the coins as they are now.
    void Report(Attempt attempt);
    // Counts a failed attempt of the level; true once it has failed too often in a row.
    bool GiveUp(int level);
    // Reports the goal's attempt once its level is over; true when enough levels are cleared.
    bool EndGoalLevel();
    // The level of the attempt whose way on is being taken.
    int EndedLevel() const;
    void OnRouletteEvent(GameEvent& ev);
    std::string CurrentCourse() const;
    void RecordSkinAction(const char* action, const std::string& skin);

    // The player's session, one level after another; each sequence steps frames until its
    // screen is done with.
    Sequence Session();
    // At home: the skin window when it is due, then the play button.
    Sequence AtHome();
    bool ShopIsDue() const;
    Sequence VisitShop();
    // Buys the shown skin when the coins cover it, else dresses up in another owned one.
    void BuyOrDressUp(SkinSelectWindow& window);
    // Steers until the attempt ends.
    Sequence RunAttempt();
    // From the attempt's end to the home screen of the next level.
    Sequence TakeTheWayOn();
    // The goal's result once shown: its stars, face and name go on the attempt's line.
    void NoteTheResult();
    // Answers an open skin offer: claimed on even levels, declined on odd ones, and declined
    // when a claim did not go through.
    void AnswerSkinOffer();
    // Takes a shown roulette once it has been up for kPressDelayFrames; false when none shows.
    bool AnswerRoulette();
    // Without the roulette: on the levels it would be claimed, presses the result's
    // advertisement button and waits for the multiplied reward (or kRouletteClaimFrames);
    // true while the Next button must wait for it.
    bool TakeRewardAd();
    // Ends the game with `result` instead of stepping the frame: `co_await GameOver(...)`.
    NextFrame GameOver(Result result);

    Options m_options;
    std::ostream& m_out;
    sw::Engine m_engine;
    // Content errors counted before this game, and the first one after. Counted before the
    // pilot reads its skill, so a bad skill asset ends the game as other bad content does.
    int m_contentErrorsSeen = 0;
    AutoPilot m_pilot;
    bool m_booted = false;
    int m_failedSceneLoadsSeen = 0;
    std::string m_contentError;
    bool m_outputFailed = false;
    bool m_stopped = false;
    sw::EventToken m_attemptToken = 0;
    sw::EventToken m_resultToken = 0;
    bool m_busSubscribed = false;
    std::vector<Attempt> m_attempts;
    std::vector<RouletteTake> m_rouletteTakes;
    std::vector<SkinAction> m_skinActions;
    std::map<int, int> m_failuresInARow;
    int m_goals = 0;
    int64_t m_frames = 0;
    bool m_giveUp = false;

    // The session, and what it sees this frame.
    SequenceRunner m_session;
    std::optional<Result> m_over;
    sw::Ref<GameManager> m_gameRef;
    sw::Ref<StageSceneManager> m_stagesRef;
    GameManager* m_game = nullptr;
    HudManager* m_hud = nullptr;
    Player* m_player = nullptr;

    // The attempt: ended (set by the game), and a goal whose line waits for the end of its
    // level with what its result showed.
    bool m_attemptEnded = false;
    bool m_pending = false;
    Attempt m_pendingAttempt;
    bool m_pendingCleared = false;
    bool m_resultShown = false;

    // Home: one count for its buttons, pressed one after the other (the skin button, the
    // window's choice and close, Play), and the level whose skin window was visited.
    DelayedPress m_homePress;
    int m_shoppedLevel = 0;
    // After an attempt: the death's and the result's buttons, and the skin offer.
    DelayedPress m_continuePress, m_nextPress;
    int m_offerShownFrames = 0;
    int m_offerClaimedLevel = 0;
    // The roulette on screen: frames it has shown, and the frame of the claim (-1: none yet).
    int m_rouletteShownFrames = 0;
    int m_rouletteClaimFrame = -1;
    bool m_rouletteDeclined = false;
    // The result's advertisement button: not pressed yet, its video awaited, or done.
    enum class AdStep { Idle, Waiting, Done };
    AdStep m_adStep = AdStep::Idle;
    int m_adFrames = 0;
    int m_adBaseCoin = 0;
};
