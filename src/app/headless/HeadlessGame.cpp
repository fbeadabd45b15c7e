/*
 * Plays the game frame by frame and writes a line for every level attempt. Boot loads the first
 * scene and subscribes to the game's events; Advance then moves a state machine by one frame: Home
 * presses Play or turns aside to Shop, Running steers, and Ended presses the way on until Play
 * shows again. The event callbacks press nothing: they print a death's line or leave flags and
 * records, such as m_attemptEnded and m_pending, for Advance to act on. Play loops over Advance
 * and lets Ended settle the final result.
 */
#include "app/headless/HeadlessGame.h"

#include <any>
#include <cstddef>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/Data.h"
#include "engine/content/Content.h"
#include "engine/content/Reflection.h"
#include "engine/core/CrashPoint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameEventManager.h"
#include "game/flow/GameManager.h"
#include "game/results/RouletteController.h"
#include "game/runner/Food.h"
#include "game/runner/Player.h"
#include "game/skins/SkinIcon.h"
#include "game/skins/SkinSelectWindow.h"
#include "game/stage/StageOrderSetting.h"
#include "game/stage/StageSceneManager.h"
#include "ui/HudManager.h"

namespace {

// Boot subscribes and the destructor unsubscribes from this one list, so the two stay matched.
constexpr GameEventType kRouletteEvents[] = {GameEventType::NotificationClickClimeRoulette,
                                             GameEventType::NotificationClickCancelRoulette};

// The words are more than output: OnAttemptEnded compares with "goal" to tell a goal from a
// failure, so a value outside the three cases would count as a failure.
const char* OutcomeName(GameManager::AttemptOutcome outcome) {
    switch (outcome) {
        case GameManager::AttemptOutcome::Goal:
            return "goal";
        case GameManager::AttemptOutcome::Trap:
            return "trap";
        case GameManager::AttemptOutcome::Fall:
            return "fall";
    }
    return "";
}

// True also means that Get() is not null, which TakeRewardAd relies on when it dereferences the
// button afterwards.
bool Visible(const sw::Ref<sw::GameObject>& object) {
    const sw::GameObject* go = object.Get();
    return go && go->activeInHierarchy();
}

}  // namespace

namespace {

// The output already carries every record: a long run keeps only the recent ones, so it does
// not grow with its history.
template <typename T>
void KeepRecent(std::vector<T>& records, T record) {
    // Dropping in blocks avoids shifting the whole vector on every addition. With 256 kept
    // records, the vector grows to 512; the next addition erases the oldest 256 and leaves 257.
    if (records.size() >= 2 * HeadlessGame::kKeptRecords)
        records.erase(records.begin(),
                      records.begin() + static_cast<std::ptrdiff_t>(HeadlessGame::kKeptRecords));
    records.push_back(std::move(record));
}

}  // namespace

HeadlessGame::HeadlessGame(Options options, std::ostream& out)
    : m_options(options),
      m_out(out),
      m_contentErrorsSeen(sw::Content::ErrorsReported()),
      m_failedSceneLoadsSeen(m_engine.scenes().failedLoads()) {
    // Kill tests name a point of the save path to die at (unset: never).
    sw::ArmCrashPointFromEnvironment();
}

HeadlessGame::~HeadlessGame() {
    // The body runs before the members are destroyed, so the engine is still there for the search.
    // The game may already be gone, and a token of 0 means that Boot never subscribed.
    if (GameManager* game = Game()) {
        if (m_attemptToken != 0) game->OnAttemptEnded.Remove(m_attemptToken);
        if (m_resultToken != 0) game->OnResultShown.Remove(m_resultToken);
    }
    if (m_busSubscribed)
        for (GameEventType type : kRouletteEvents)
            GameEventManager::RemoveEventHandle(type, GameEventHandle::Of(this, [](GameEvent&) {}));
}

void HeadlessGame::ApplySeed(std::optional<int> seed) {
    if (!seed) return;
    sw::Random::InitState(*seed);
    if (!sw::Prefs::HasKey("Seed")) Data::SetSeed(std::to_string(*seed));
}

GameManager* HeadlessGame::Game() {
    // Found without the singleton's search, which logs an error while "Main" is not loaded.
    return sw::Scenes().FindObjectOfType<GameManager>();
}

void HeadlessGame::Step() {
    m_engine.Step(kStep);
    ++m_frames;
    // Only sets the flag. Boot and Advance must test m_stopped after each step to end the run.
    if (m_options.afterStep && !m_options.afterStep()) m_stopped = true;
}

bool HeadlessGame::ContentFailed() {
    if (sw::Content::ErrorsReported() != m_contentErrorsSeen) {
        if (m_contentError.empty()) m_contentError = sw::Content::LastError();
        m_contentErrorsSeen = sw::Content::ErrorsReported();
    }
    // Without a scene the boot never ends and a level may lack its course: no use waiting.
    return m_engine.scenes().failedLoads() != m_failedSceneLoadsSeen;
}

HeadlessGame::Result HeadlessGame::Ended(Result result) {
    // Called for its side effect: it picks up errors reported since the last check, such as those
    // of a first scene that did not load.
    ContentFailed();
    // Stopped outranks everything, then lost output, then a content error. A run that would return
    // Finished (0) but met an unreadable template on the way therefore ends with ContentError (6).
    if (m_outputFailed && result != Result::Stopped) return Result::OutputError;
    if (result == Result::Stopped || result == Result::OutputError || m_contentError.empty())
        return result;
    sw::Log::Error("Headless: stopped by a content error (exit " +
                   std::to_string(static_cast<int>(Result::ContentError)) + "): " + m_contentError);
    return Result::ContentError;
}

bool HeadlessGame::Boot() {
    if (m_booted) return true;
    if (!m_engine.scenes().LoadFirstScene()) return false;
    // 3600 steps of 1/60 s, one minute of game time.
    for (int i = 0; i < kBootFrames; ++i) {
        Step();
        if (m_stopped || ContentFailed()) return false;
        GameManager* game = Game();
        if (game && game->IsReady()) {
            // Nothing has pressed Play yet, so subscribing as late as this misses no attempt. The
            // token is kept for the destructor.
            m_attemptToken = game->OnAttemptEnded.Add([this](GameManager::AttemptOutcome outcome) {
                OnAttemptEnded(static_cast<int>(outcome));
            });
            m_resultToken = game->OnResultShown.Add([this] { m_resultShown = true; });
            for (GameEventType type : kRouletteEvents)
                GameEventManager::AppendEventHandle(
                    type,
                    GameEventHandle::Of(this, [this](GameEvent& ev) { OnRouletteEvent(ev); }));
            m_busSubscribed = true;
            m_booted = true;
            return true;
        }
    }
    sw::Log::Error("Headless: the first level was not prepared within the boot time limit");
    return false;
}

std::string HeadlessGame::CurrentCourse() const {
    const StageSceneManager* stages = sw::Scenes().FindObjectOfType<StageSceneManager>();
    if (!stages) return "";
    const std::string& scene = stages->GetCurrentStageSceneInfo().SceneName;
    // A scene other than the blank one is a course in itself, and its name is the course's name.
    if (scene != stages->BlankSceneName) return scene;
    // A block-built course: the order's entry names it; past the bank's end it is random.
    const GameManager* game = Game();
    const StageOrder& order = StageOrderSetting::GetCurrentStageOrder();
    const int level = game ? game->Level() : 0;
    // Levels count from 1 and the order from 0: with 40 entries, level 40 reads entry 39 and level
    // 41 is "random". Level 0, used when there is no game, also falls through.
    if (level >= 1 && level <= static_cast<int>(order.Order.size()))
        return order.Order[static_cast<size_t>(level - 1)];
    return "random";
}

// Runs inside the game's event. A failure is told to the pilot and printed here, while a goal is
// parked in m_pendingAttempt until EndGoalLevel reports it.
void HeadlessGame::OnAttemptEnded(int outcome) {
    GameManager* game = Game();
    Attempt attempt;
    attempt.level = game ? game->Level() : 0;
    attempt.course = CurrentCourse();
    attempt.outcome = OutcomeName(static_cast<GameManager::AttemptOutcome>(outcome));
    if (const Player* player = game ? game->Player.Get() : nullptr)
        for (const sw::Ref<Food>& food : player->GetFoodList())
            if (const Food* item = food.Get()) attempt.stack.push_back(item->Type);
    m_attemptEnded = true;
    if (attempt.outcome != "goal") {
        m_pilot.Failed();
        Report(std::move(attempt));
        return;
    }
    // The line waits for the level to end: the result, its payment and the bonus.
    m_pendingAttempt = std::move(attempt);
    m_pending = true;
    m_pendingCleared = false;
    // Cleared so that the result of an earlier goal is not taken for this one's.
    m_resultShown = false;
    // The step stays at Done once the advertisement is over, so this reset is what allows one for
    // each goal.
    m_adStep = AdStep::Idle;
    m_adFrames = 0;
}

void HeadlessGame::Report(Attempt attempt) {
    attempt.coins = Data::Coin();
    m_out << FormatAttempt(attempt, m_options.json) << '\n';
    // Flushing makes a failed write show in the stream's state on this very line rather than some
    // lines later.
    m_out.flush();
    // m_outputFailed keeps the message to one. Advance sees the flag after its next step and ends
    // the run.
    if (!m_out && !m_outputFailed) {
        m_outputFailed = true;
        sw::Log::Error(
            "Headless: the attempt lines cannot be written (standard output closed or "
            "full); stopping");
    }
    KeepRecent(m_attempts, std::move(attempt));
}

int HeadlessGame::EndedLevel() const {
    // A goal is not among the records until its line is printed, so its level comes from the
    // parked attempt. After a death the newest record has it; with no attempt at all the level is
    // 0.
    if (m_pending) return m_pendingAttempt.level;
    return m_attempts.empty() ? 0 : m_attempts.back().level;
}

bool HeadlessGame::GiveUp(int level) {
    // A level not seen before starts at 0 in the map, so with a limit of 10 the tenth failure
    // returns true. Only a cleared goal sets the count back, in EndGoalLevel.
    if (++m_failuresInARow[level] < m_options.maxFailuresInARow) return false;
    sw::Log::Warning("Headless: level " + std::to_string(level) + " failed " +
                     std::to_string(m_options.maxFailuresInARow) + " attempts in a row");
    m_giveUp = true;
    return true;
}

bool HeadlessGame::EndGoalLevel() {
    m_pending = false;
    // Copied out first, because the parked attempt is moved from and reset below.
    const int level = m_pendingAttempt.level;
    const bool cleared = m_pendingCleared;
    Report(std::move(m_pendingAttempt));
    m_pendingAttempt = {};
    if (!cleared) {
        m_pilot.Failed();
        // The return value can be dropped: GiveUp also sets m_giveUp, which Advance tests right
        // after this call. Reaching the goal is not enough here, as a result that does not clear
        // the stage counts as a failure.
        GiveUp(level);
        return false;
    }
    ++m_goals;
    m_failuresInARow[level] = 0;
    return m_goals >= m_options.levels;
}

std::string HeadlessGame::FormatAttempt(const Attempt& attempt, bool json) {
    if (json) {
        // The ordered variant prints the keys in the order they are added; plain nlohmann::json
        // would sort them by name.
        nlohmann::ordered_json line;
        line["level"] = attempt.level;
        line["course"] = attempt.course;
        line["outcome"] = attempt.outcome;
        nlohmann::ordered_json stack = nlohmann::ordered_json::array();
        for (FoodType type : attempt.stack) stack.push_back(sw::EnumToString(type));
        line["stack"] = stack;
        if (attempt.hasResult) {
            line["stars"] = attempt.stars;
            line["face"] = attempt.face;
            line["name"] = attempt.name;
        }
        line["coins"] = attempt.coins;
        return line.dump();
    }
    // Without a result the text reads, for example, "level 3  course random  trap  stack 0  coins
    // 120", with two spaces between the fields.
    std::string text = "level " + std::to_string(attempt.level) + "  course " + attempt.course +
                       "  " + attempt.outcome + "  stack " + std::to_string(attempt.stack.size());
    for (size_t i = 0; i < attempt.stack.size(); ++i)
        text += (i == 0 ? ": " : ", ") + std::string(sw::EnumToString(attempt.stack[i]));
    if (attempt.hasResult)
        text += "  stars " + std::to_string(attempt.stars) + "  face " + attempt.face + "  name " +
                attempt.name;
    text += "  coins " + std::to_string(attempt.coins);
    return text;
}

// Returns true only on the frame of the press. The caller owns the count and must call this every
// frame, since a call with the button hidden is what sets the count back to 0.
bool HeadlessGame::PressWhenShown(sw::GameObject* buttonObject, int& shownFrames) {
    if (!buttonObject || !buttonObject->activeInHierarchy()) {
        shownFrames = 0;
        return false;
    }
    // With a delay of 20, the first 19 calls only count and the 20th presses. The count then
    // restarts, so a button that stays on screen is pressed again 20 calls later.
    if (++shownFrames < kPressDelayFrames) return false;
    shownFrames = 0;
    sw::Button* button = buttonObject->GetComponent<sw::Button>();
    if (!button) return false;
    button->Press();
    return true;
}

void HeadlessGame::OnRouletteEvent(GameEvent& ev) {
    // The level of the result: the controller may already have moved on.
    RouletteTake take;
    take.level = EndedLevel();
    take.claimed = ev.EventType == GameEventType::NotificationClickClimeRoulette;
    // The pointer form of any_cast gives null for another type instead of throwing, and the coins
    // then stay 0.
    if (const int* amount = std::any_cast<int>(&ev.Param)) take.coins = *amount;
    sw::Log::Info("Headless: level " + std::to_string(take.level) + " roulette " +
                  (take.claimed ? "claimed " : "declined ") + std::to_string(take.coins) +
                  " coins");
    KeepRecent(m_rouletteTakes, take);
}

// Returns true as long as the roulette is on screen, whether waiting, claimed or declined, so that
// Advance leaves the other buttons alone. Once it is hidden, the three fields are reset for the
// next one.
bool HeadlessGame::TakeRoulette(HudManager& hud) {
    RouletteController* roulette = hud.RouletteController.Get();
    if (!roulette || !roulette->gameObject()->activeInHierarchy()) {
        m_rouletteShownFrames = 0;
        m_rouletteClaimFrame = -1;
        m_rouletteDeclined = false;
        return false;
    }
    ++m_rouletteShownFrames;
    if (m_rouletteDeclined) return true;  // the controller hides it
    sw::Button* decline = roulette->NoThanksButton();
    if (m_rouletteClaimFrame >= 0) {
        // The video, the blink, then the controller hides it; a video that never pays
        // out leaves the needle swinging, and the decline is the way on.
        if (!roulette->RouletteStop() &&
            m_rouletteShownFrames - m_rouletteClaimFrame > kRouletteClaimFrames && decline) {
            decline->Press();
            m_rouletteDeclined = true;
        }
        return true;
    }
    if (m_rouletteShownFrames < kPressDelayFrames) return true;
    const int level = EndedLevel();
    sw::Button* claim = roulette->ClaimButton();
    // An even level, or a claim button that is missing or hidden, leads to the decline. With
    // neither button to press, the next frame tries again until Advance's time limit.
    if (ClaimsRoulette(level) && claim && claim->gameObject()->activeInHierarchy()) {
        m_rouletteClaimFrame = m_rouletteShownFrames;
        claim->Press();
    } else if (decline) {
        m_rouletteDeclined = true;
        decline->Press();
    }
    return true;
}

bool HeadlessGame::TakeRewardAd(GameManager& game, HudManager& hud) {
    switch (m_adStep) {
        case AdStep::Done:
            return false;
        case AdStep::Waiting:
            // A change of the reward is the sign that the video paid out. Frames are counted only
            // while it is unchanged, so after 600 of them the wait ends without a payment.
            if (game.m_RewardCoin == m_adBaseCoin && ++m_adFrames <= kRouletteClaimFrames)
                return true;
            sw::Log::Info("Headless: level " + std::to_string(EndedLevel()) +
                          " reward multiplied to " + std::to_string(game.m_RewardCoin) + " coins");
            m_adStep = AdStep::Done;
            return false;
        case AdStep::Idle:
            break;
    }
    // Only a goal whose line still waits can have its reward multiplied, and only on the odd
    // levels that ClaimsRoulette picks.
    if (!m_pending || !ClaimsRoulette(EndedLevel()) || !Visible(hud.AdButton)) {
        m_adFrames = 0;
        return false;
    }
    // The Next button shows with it: it waits while the advertisement is taken.
    if (++m_adFrames < kPressDelayFrames) return true;
    sw::Button* button = hud.AdButton.Get()->GetComponent<sw::Button>();
    if (!button) return false;
    m_adStep = AdStep::Waiting;
    m_adFrames = 0;
    // Read before the press, so a reward that changes during Press itself is noticed too.
    m_adBaseCoin = game.m_RewardCoin;
    button->Press();
    return true;
}

void HeadlessGame::RecordSkinAction(const char* action, const std::string& skin) {
    const GameManager* game = Game();
    SkinAction record{game ? game->Level() : 0, action, skin};
    sw::Log::Info("Headless: level " + std::to_string(record.level) + " " + action + " " + skin);
    KeepRecent(m_skinActions, std::move(record));
}

// Returns true once the visit is over. The three steps share one count, which works because only
// one button is waited for at a time.
bool HeadlessGame::StepShop(HudManager& hud, int& shownFrames) {
    SkinSelectWindow* window = hud.SkinPage.Get();
    switch (m_shopStep) {
        case ShopStep::Open:
            if (PressWhenShown(hud.SkinButton.Get(), shownFrames)) m_shopStep = ShopStep::Choose;
            return false;
        case ShopStep::Choose: {
            // A window that is not up on the frame after the press ends the visit. m_shoppedLevel
            // already names this level, so Home goes on to Play instead of trying again.
            if (!window || !window->gameObject()->activeInHierarchy()) return true;
            if (++shownFrames < kPressDelayFrames) return false;
            shownFrames = 0;
            m_shopStep = ShopStep::Close;
            sw::Button* unlock = window->UnlockButton.Get();
            const sw::Button* notEnough = window->UnlockButton_max.Get();
            if (unlock && unlock->gameObject()->activeInHierarchy() &&
                !(notEnough && notEnough->gameObject()->activeInHierarchy())) {
                unlock->Press();
                // Read after the press: the skin just bought is taken to be the last one in
                // HaveSkin.
                RecordSkinAction("buy", Data::Skin().HaveSkin.back());
                return false;
            }
            // Dress up in another owned skin of the first page.
            const std::string selected = Data::SelectSkin();
            // Takes the first shown cell that is unlocked and not already worn. When there is
            // none, nothing is recorded and the window is simply closed.
            for (const sw::Ref<SkinIcon>& ref : window->SkinIconList) {
                SkinIcon* cell = ref.Get();
                if (!cell || !cell->gameObject()->activeInHierarchy() || cell->IsLock() ||
                    cell->ItemID() == selected || !cell->Toggle.Get())
                    continue;
                cell->Toggle.Get()->OnPointerClick({});
                RecordSkinAction("select", cell->ItemID());
                break;
            }
            return false;
        }
        case ShopStep::Close:
            // A closed window is not enough: Home needs the Play button back on screen. If the
            // window stays open, its close button is pressed again every 20 frames, until
            // kShopFrames runs out in Advance.
            if (!window || !window->gameObject()->activeInHierarchy())
                return Visible(hud.PlayButton);
            if (++shownFrames < kPressDelayFrames) return false;
            shownFrames = 0;
            if (sw::Button* close = window->CloseButton.Get()) close->Press();
            return false;
    }
    return false;
}

void HeadlessGame::AnswerSkinOffer(GameManager& game, HudManager& hud, int& shownFrames) {
    if (!Visible(hud.ClaimBreadButton)) return;
    if (++shownFrames < kPressDelayFrames) return;
    shownFrames = 0;
    // On level 4 the first answer is a claim. If the offer is still up 20 frames later,
    // m_offerClaimedLevel is already 4 and the answer becomes a decline. On level 5 it is a
    // decline from the start.
    const bool claim = game.Level() % 2 == 0 && m_offerClaimedLevel != game.Level();
    sw::GameObject* target = claim ? hud.ClaimBreadButton.Get() : hud.ContinueButton_skin.Get();
    sw::Button* button = target ? target->GetComponent<sw::Button>() : nullptr;
    if (!button) return;
    if (claim) m_offerClaimedLevel = game.Level();
    RecordSkinAction(claim ? "claim" : "decline", game.MysteriousBonusSkin);
    button->Press();
}

HeadlessGame::Result HeadlessGame::Play() {
    return Ended(PlayUntilEnded());
}

HeadlessGame::Result HeadlessGame::PlayUntilEnded() {
    // A first scene that fails to load also comes back as Stuck; Ended replaces it with
    // ContentError when an error was noted.
    if (!Boot()) return m_stopped ? Result::Stopped : Result::Stuck;
    while (true) {
        if (const std::optional<Result> result = Advance()) return *result;
    }
}

std::optional<HeadlessGame::Result> HeadlessGame::Advance() {
    // Boot must have succeeded before this, because the game is looked up only on the first call.
    if (!m_playStarted) {
        // Found once: a search of every loaded scene per frame costs more than a frame should.
        m_gameRef = sw::Ref<GameManager>(Game());
        m_stagesRef =
            sw::Ref<StageSceneManager>(sw::Scenes().FindObjectOfType<StageSceneManager>());
        m_playStarted = true;
    }
    // The counts live in members because Advance returns after every frame and has to find them
    // again on the next call.
    int& playShown = m_playShown;
    int& continueShown = m_continueShown;
    int& nextShown = m_nextShown;
    int& offerShown = m_offerShown;
    int& phaseFrames = m_phaseFrames;
    {
        GameManager* game = m_gameRef.Get();
        HudManager* hud = game ? game->HudManager.Get() : nullptr;
        Player* player = game ? game->Player.Get() : nullptr;
        if (!game || !hud || !player) {
            sw::Log::Error("Headless: the game scene lost its controller, HUD or player");
            return Result::Stuck;
        }
        StageSceneManager* stages = m_stagesRef.Get();

        switch (m_phase) {
            case Phase::Home:
                // The test for 0 comes first to keep the remainder from dividing by zero. With 3,
                // the window is visited on levels 3, 6, 9 and so on, and m_shoppedLevel stops a
                // second visit when the level is played again after a failure.
                if (m_options.shopEveryLevels > 0 && game->Level() != m_shoppedLevel &&
                    game->Level() % m_options.shopEveryLevels == 0 && Visible(hud->SkinButton)) {
                    m_shoppedLevel = game->Level();
                    m_phase = Phase::Shop;
                    m_shopStep = ShopStep::Open;
                    m_shopFrames = 0;
                    playShown = 0;
                } else if (PressWhenShown(hud->PlayButton.Get(), playShown)) {
                    // Past the bank's end every level has a random course of its own.
                    std::string course = CurrentCourse();
                    const bool random = course == "random";
                    if (random) course += " " + std::to_string(game->Level());
                    m_pilot.Begin(course, !random);
                    // Without this, the flag left by the previous attempt would end the new one on
                    // its first frame.
                    m_attemptEnded = false;
                    m_phase = Phase::Running;
                    phaseFrames = 0;
                }
                break;
            case Phase::Shop:
                if (StepShop(*hud, playShown)) {
                    m_phase = Phase::Home;
                } else if (++m_shopFrames > kShopFrames) {
                    sw::Log::Error("Headless: the skin window did not close within the time limit");
                    return Result::Stuck;
                }
                break;
            case Phase::Running:
                // The pilot moves before the Step below, so its input is in place for the frame
                // about to be stepped.
                m_pilot.Step(*player, stages ? stages->GetCurrentStageData() : nullptr);
                if (m_attemptEnded) {
                    m_pilot.Step(*player, nullptr);
                    m_phase = Phase::Ended;
                    phaseFrames = 0;
                    // A death ends its level at once; a goal once its result is over.
                    if (!m_pending && GiveUp(EndedLevel())) return Result::GaveUp;
                } else if (phaseFrames > kAttemptFrames) {
                    sw::Log::Error("Headless: an attempt ran past its time limit");
                    return Result::Stuck;
                }
                break;
            case Phase::Ended: {
                // Must come before the Play button is tested: EndGoalLevel reads m_pendingCleared,
                // and a goal whose result was not noted would count as a failure. hasResult makes
                // this happen once per goal.
                if (m_pending && m_resultShown && !m_pendingAttempt.hasResult) {
                    const GameManager::ResultInfo& result = game->LastResult();
                    m_pendingAttempt.hasResult = true;
                    m_pendingAttempt.stars = result.ShownStar;
                    m_pendingAttempt.face = sw::EnumToString(result.Face);
                    m_pendingAttempt.name = result.Name;
                    m_pendingCleared = result.StageClear;
                }
                // The way on: the continue button after a death or a failed result, the
                // roulette or the next button after a cleared one, the answer to a skin offer,
                // then the play button of the prepared level.
                AnswerSkinOffer(*game, *hud, offerShown);
                // Called on every frame of this phase, even when another branch below is taken, so
                // that its counts are reset once the roulette is hidden.
                const bool roulette = TakeRoulette(*hud);
                if (Visible(hud->PlayButton)) {
                    // Enough cleared levels win over giving up. A goal that did not clear returns
                    // false here and may have set m_giveUp, which the next line sees.
                    if (m_pending && EndGoalLevel()) return Result::Finished;
                    if (m_giveUp) return Result::GaveUp;
                    m_phase = Phase::Home;
                    phaseFrames = 0;
                } else if (TakeRewardAd(*game, *hud)) {
                    // The wait for the advertisement has its own limit in m_adFrames, so it does
                    // not use up the time allowed for the way on.
                    phaseFrames = 0;
                } else if (roulette) {
                    // phaseFrames keeps running while the roulette shows. Its limit of 1800 frames
                    // leaves room for the 600 frames a claim may wait before the decline.
                    if (phaseFrames > kAfterGoalFrames) {
                        sw::Log::Error("Headless: the roulette led nowhere within the time limit");
                        return Result::Stuck;
                    }
                } else if (PressWhenShown(hud->ContinueButton.Get(), continueShown) |
                           PressWhenShown(hud->NextButton.Get(), nextShown)) {
                    phaseFrames = 0;
                } else if (phaseFrames > kAfterGoalFrames) {
                    sw::Log::Error("Headless: no way on after the attempt within the time limit");
                    return Result::Stuck;
                }
                break;
            }
        }
        Step();
        // Tested right after the step, so a run ends on the frame that caused it, and a request to
        // stop wins over an output or content failure of the same frame.
        if (m_stopped) return Result::Stopped;
        if (m_outputFailed) return Result::OutputError;
        if (ContentFailed()) return Result::ContentError;
        ++phaseFrames;
    }
    return std::nullopt;
}
