/*
 * Drives a booted game through the debug panel and checks what each option does to the save data,
 * the scenes, the HUD, the config mode and the simulated publisher. A test usually boots, finds an
 * option by label, sets or invokes it by token, then reads the result from the layer that owns it
 * rather than from the panel alone. Scene changes finish over later frames, so tests that leave or
 * reload the game step until the new GameManager is ready, with kBootFrames as the limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../flow/FlowTestWorld.h"
#include "audio/MusicManager.h"
#include "data/AppData.h"
#include "data/ConfigData.h"
#include "data/Data.h"
#include "data/DebugOptions.h"
#include "data/StaticValues.h"
#include "debug/DebugCaptureMode.h"
#include "debug/DebugFaceButton.h"
#include "debug/DebugFaceManager.h"
#include "debug/PublisherDebugOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/skins/BreadSkinPageSetting.h"
#include "game/skins/FaceSkinPageSetting.h"
#include "publisher/SdkController.h"
#include "services/GDPR_UI.h"
#include "services/ThirdPartyManager.h"

namespace {

// The debug panel's operations on a booted game, driven through the headless panel.
class DebugOptionsTest : public FlowTestWorld {
protected:
    // Looks the option up afresh on each call, so no test holds a pointer across a new
    // registration. ASSERT needs a void function, so a missing label records a failure and yields
    // a shared empty option, which callers can use without touching null.
    const sw::DebugOption& Option(const char* label) {
        const sw::DebugOption* option = panel.Find(DebugOptions::kOperationCategory, label);
        EXPECT_NE(option, nullptr) << label;
        static const sw::DebugOption none{};
        return option ? *option : none;
    }
    void Invoke(const char* label) { EXPECT_TRUE(panel.Invoke(Option(label).token)) << label; }
    // Success means that the panel took the value, not that the game accepted it: setting
    // configMode to 7 passes here while the mode stays as it was.
    template <typename T>
    void Set(const char* label, T value) {
        EXPECT_TRUE(panel.Set<T>(Option(label).token, value)) << label;
    }
    // When the option yields no T, the result is T{}, such as 0 for int. For an unknown label,
    // Option() has already recorded the failure.
    template <typename T>
    T Get(const char* label) {
        return Option(label).Get<T>().value_or(T{});
    }

    // The game scene's music manager (rebuilt with the scene) plays the background music.
    static ::testing::AssertionResult MusicPlays() {
        // Looks the instance up at every call, because a scene change replaces the manager and a
        // kept pointer would refer to the old one.
        const MusicManager* music = MusicManager::instance_sound.Get();
        if (!music || !music->musicAudio) return ::testing::AssertionFailure() << "no music";
        const sw::AudioSource& source = *music->musicAudio;
        // The clip is tested before its name is read, so a source without a clip gives a failure
        // message instead of a null access.
        if (!source.isPlaying() || !source.clip() || source.clip()->name() != "BgmMain")
            return ::testing::AssertionFailure() << "the background music is silent";
        return ::testing::AssertionSuccess();
    }

    // Collects the bread pages first, then each page of each face bank. Ids listed twice stay
    // twice, which is harmless because the caller only tests membership.
    static std::vector<std::string> EveryCatalogueSkin() {
        std::vector<std::string> ids;
        for (const SkinPage& page : BreadSkinPageSetting::Instance()->PageList)
            ids.insert(ids.end(), page.SkinList.begin(), page.SkinList.end());
        for (const FaceSkinPageBank& bank : FaceSkinPageSetting::Instance()->PageBankList)
            for (const SkinPage& page : bank.PageList)
                ids.insert(ids.end(), page.SkinList.begin(), page.SkinList.end());
        return ids;
    }
};

TEST_F(DebugOptionsTest, TheBootRegistersTheOperationsAheadOfTheValues) {
    ASSERT_TRUE(Boot());
    EXPECT_EQ(sw::Application::targetFrameRate(), 60);
    ASSERT_FALSE(panel.Categories().empty());
    // Categories are listed in registration order as far as this check goes: the operations have
    // to come before the values.
    EXPECT_EQ(panel.Categories().front(), DebugOptions::kOperationCategory);
    std::vector<std::string> labels;
    for (const sw::DebugOption* o : panel.OptionsIn(DebugOptions::kOperationCategory))
        labels.push_back(o->info.label);
    // Compares the whole list, so adding, removing or moving an operation means changing it here
    // too.
    const std::vector<std::string> expected = {"configMode",  "refresh",          "FetchRemoteData",
                                               "DeleteAll",   "ToggleBannerAd",   "Level",
                                               "Coin",        "DebugPreviewFace", "LoadScene",
                                               "OpenAllSkin", "Dummy1",           "Dummy2",
                                               "Dummy3"};
    EXPECT_EQ(labels, expected);
    EXPECT_NE(panel.Find(DebugOptions::kDebugCategory, "StageRandomBuild"), nullptr);

    // A second boot replaces the registrations instead of doubling them.
    const size_t count = panel.Options().size();
    // Boot() has already registered everything, so this call is the second one and the count has
    // to stay level.
    DebugOptions::OnStartup();
    EXPECT_EQ(panel.Options().size(), count);
}

TEST_F(DebugOptionsTest, LevelAndCoinGoThroughTheGameController) {
    ASSERT_TRUE(Boot());
    // One edit has to arrive in three places: the saved level, the running game and the HUD text.
    // Reading the option back then shows the same number.
    Set<int>("Level", 4);
    EXPECT_EQ(Data::CurrentLevel(), 4);
    EXPECT_EQ(Game()->Level(), 4);
    EXPECT_EQ(Hud()->LevelText->text(), "4");
    EXPECT_EQ(Get<int>("Level"), 4);

    // Separates the typed amount from the kept one. A negative amount ends at zero: -30 is stored
    // as 0, and both the HUD and the panel show 0 rather than -30.
    struct Case {
        int set;
        int stored;
    };
    for (const Case c : {Case{250, 250}, Case{0, 0}, Case{-30, 0}}) {
        Set<int>("Coin", c.set);
        EXPECT_EQ(Data::Coin(), c.stored) << c.set;
        EXPECT_EQ(Hud()->CoinText->text(), std::to_string(c.stored)) << c.set;
        EXPECT_EQ(Get<int>("Coin"), c.stored) << c.set;
    }
}

TEST_F(DebugOptionsTest, ALevelSetBeforeTheFirstCourseIsOnlyStored) {
    // Loads the first scene by hand instead of calling Boot(), so the level can be set after a
    // single frame, before the wait below brings the game up.
    engine().scenes().LoadBuildList();
    ASSERT_TRUE(engine().scenes().LoadScene("Loading"));
    Step();
    Set<int>("Level", 3);
    EXPECT_EQ(Data::CurrentLevel(), 3);
    // Game() is tested first because it can be null while the scenes load. The loop also ends when
    // the frames run out, so the ASSERT after it tells a timeout from success.
    for (int i = 0; i < kBootFrames && !(Game() && Game()->IsReady()); ++i) Step();
    ASSERT_TRUE(Game() && Game()->IsReady());
    EXPECT_EQ(Game()->Level(), 3);
}

TEST_F(DebugOptionsTest, OpenAllSkinOwnsEveryPageOfEveryBankOnce) {
    ASSERT_TRUE(Boot());
    Data::SkinData start;
    // BREAD_15 is in the catalogue too, so opening all skins meets an id that is already owned.
    start.HaveSkin = {"BREAD_01", "BREAD_15"};
    Data::SetSkin(start);

    Invoke("OpenAllSkin");
    // The second run finds every skin owned and must add nothing.
    Invoke("OpenAllSkin");
    const std::vector<std::string> owned = Data::Skin().HaveSkin;
    // A set drops repeats, so equal sizes mean that no id is owned twice.
    EXPECT_EQ(std::set<std::string>(owned.begin(), owned.end()).size(), owned.size());
    // An empty catalogue would let the next loop pass without checking anything; the three ids
    // looked up after it rule that out.
    const std::vector<std::string> catalogue = EveryCatalogueSkin();
    for (const std::string& id : catalogue)
        EXPECT_NE(std::find(owned.begin(), owned.end(), id), owned.end()) << id;
    // Secret pages, packs and face banks included.
    for (const char* id : {"BREAD_15", "PACK_01", "FACE_01"})
        EXPECT_NE(std::find(catalogue.begin(), catalogue.end(), id), catalogue.end()) << id;
    // The skins owned beforehand keep their place at the front of the list.
    EXPECT_EQ(owned.front(), "BREAD_01");
}

TEST_F(DebugOptionsTest, DeleteAllWipesTheSaveDurablyAndBootsAFreshGame) {
    ASSERT_TRUE(Boot());
    // Gives each kind of saved state a value other than its fresh one, so a part that the wipe
    // misses shows up below.
    Data::SetCoin(900);
    Data::SetCurrentLevel(6);
    Data::SkinData skins;
    skins.HaveSkin = {"BREAD_01", "BREAD_02"};
    Data::SetSkin(skins);
    ConfigData::SetLocalValue(Config::PlayerSpeedZ, 8.5f);
    DebugCaptureMode::SetCaptureMode(true);
    AppData::Instance().volume = 0.25f;
    AppData::Instance().SaveData();
    // Turns false once the old GameManager is destroyed, which a raw pointer could not show.
    const sw::Ref<GameManager> oldGame(Game());
    EXPECT_TRUE(MusicPlays());
    // Opened first, so that finding it closed afterwards is the operation's doing.
    panel.Open();

    Invoke("DeleteAll");
    EXPECT_FALSE(panel.IsOpen());
    // On disk at once, in a second connection to the file.
    {
        // Opening the file separately bypasses the values held by the game's own store, so a
        // deletion still waiting to be written would be seen.
        sw::PreferenceStore disk(storePath());
        for (const char* key : {"Coin", "CurrentLevel", "PlayerSpeedZ", "CaptureMode", "AppData"})
            EXPECT_FALSE(disk.HasKey(key)) << key;
    }
    // Nothing held in memory brings the old values back.
    EXPECT_FLOAT_EQ(ConfigData::GetValue<float>(Config::PlayerSpeedZ), 6.0f);
    // Checked before the next frame, so the in-memory values must be reset within the operation
    // itself and not by the reload.
    EXPECT_FLOAT_EQ(AppData::Instance().volume, 1.0f);

    Step();
    EXPECT_FALSE(oldGame);
    for (int i = 0; i < kBootFrames && !(Game() && Game()->IsReady()); ++i) Step();
    ASSERT_TRUE(Game() && Game()->IsReady());
    // Level 6, 900 coins and BREAD_02 are gone; a fresh save starts at level 1 with no coins and
    // only BREAD_01.
    EXPECT_EQ(Game()->Level(), 1);
    EXPECT_EQ(Data::Coin(), 0);
    EXPECT_EQ(Data::Skin().HaveSkin, std::vector<std::string>{"BREAD_01"});
    EXPECT_FALSE(DebugCaptureMode::CaptureMode());
    // Two would mean that the new game was loaded beside the old one instead of replacing it.
    EXPECT_EQ(sw::Scenes().FindObjectsOfType<StageSceneManager>().size(), 1u);
    EXPECT_TRUE(MusicPlays());
}

TEST_F(DebugOptionsTest, ModeBannerAndConsentSwitchesReachTheirLayers) {
    ASSERT_TRUE(Boot());
    sw::LogCapture log;
    // A mode change closes the panel, which can only be observed if it was open.
    panel.Open();
    Set<int>("configMode", static_cast<int>(ConfigData::ConfigMode::Remote));
    EXPECT_EQ(ConfigData::Mode(), ConfigData::ConfigMode::Remote);
    EXPECT_TRUE(log.Contains(sw::LogLevel::Info, "Refresh Option Panel"));
    EXPECT_FALSE(panel.IsOpen());
    // No mode has the number 7: the current mode stays and one warning is logged. The count of
    // exactly one also shows that the valid switch before it logged none.
    Set<int>("configMode", 7);
    EXPECT_EQ(ConfigData::Mode(), ConfigData::ConfigMode::Remote);
    EXPECT_EQ(log.Count(sw::LogLevel::Warning), 1u);
    Set<int>("configMode", static_cast<int>(ConfigData::ConfigMode::Local));
    EXPECT_EQ(ConfigData::Mode(), ConfigData::ConfigMode::Local);

    Set<bool>("ToggleBannerAd", true);
    EXPECT_TRUE(StaticValues::ThirdPartyManager()->IsShowBanner());
    EXPECT_TRUE(Get<bool>("ToggleBannerAd"));

    // The consent region switched on in the panel shows the window (and pauses the game).
    GDPR_UI* consent = Game()->gdpr.Get();
    ASSERT_NE(consent, nullptr);
    // The window has to start hidden, or the later check would prove nothing about the panel's
    // switch.
    ASSERT_FALSE(consent->OnChangeIsShowGdpr().Value());
    // This switch belongs to the config category, so the Option() helper, which searches only the
    // operations, cannot find it.
    const sw::DebugOption* gdpr = panel.Find(ConfigData::Data::kDebugCategory, "GDPR");
    ASSERT_NE(gdpr, nullptr);
    ASSERT_TRUE(panel.Set<bool>(gdpr->token, true));
    EXPECT_TRUE(consent->OnChangeIsShowGdpr().Value());
    // The time scale is checked a frame after the window opens.
    Step();
    EXPECT_EQ(sw::Time::timeScale(), 0.0f);
}

TEST_F(DebugOptionsTest, ThePreviewSceneShowsTheFaceAndLeadsBackToTheGame) {
    ASSERT_TRUE(Boot());
    Invoke("DebugPreviewFace");
    // Gives the scene change a few frames to finish before the active scene is examined.
    Step(3);
    ASSERT_NE(sw::Scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(sw::Scenes().GetActiveScene()->name(), "_DebugFacial");
    // The game's managers must be gone, so the preview replaces the game scene and does not run on
    // top of it.
    EXPECT_TRUE(sw::Scenes().FindObjectsOfType<GameManager>().empty());
    EXPECT_TRUE(sw::Scenes().FindObjectsOfType<StageSceneManager>().empty());
    DebugFaceManager* manager = sw::Scenes().FindObjectOfType<DebugFaceManager>();
    ASSERT_NE(manager, nullptr);
    sw::Animator* face = manager->_animator.Get();
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->gameObject()->activeInHierarchy());

    sw::GameObject* canvas = manager->_rootCanvas.Get();
    // Presses a button found by its path below the canvas. An ASSERT in a lambda leaves only the
    // lambda, so the test itself goes on after a missing button.
    const auto press = [&](const char* path) {
        sw::Transform* button = canvas->transform()->Find(path);
        ASSERT_NE(button, nullptr) << path;
        button->gameObject()->GetComponent<sw::Button>()->Press();
    };
    press("Face_eat");
    // Calling back() on an empty list is undefined, so an absent trigger has to stop the test
    // here.
    ASSERT_FALSE(face->LastTriggers().empty());
    EXPECT_EQ(face->LastTriggers().back(), "eat");
    press("BackGroundButton");
    // One press moves from the first background to the second: index 0 goes off and index 1 comes
    // on.
    EXPECT_FALSE(manager->BackGrounds[0]->activeSelf());
    EXPECT_TRUE(manager->BackGrounds[1]->activeSelf());
    press("StageButton");
    EXPECT_FALSE(manager->Stage->activeSelf());

    // Going back starts the game again, so the test waits for a ready GameManager as after a boot.
    manager->_backButton->Press();
    for (int i = 0; i < kBootFrames && !(Game() && Game()->IsReady()); ++i) Step();
    EXPECT_TRUE(Game() && Game()->IsReady());
    EXPECT_TRUE(MusicPlays());
}

// The simulated publisher's channel, delay and unready placements change in a running game.
TEST_F(DebugOptionsTest, ThePublisherFieldsSwitchTheSimulatedChannel) {
    ASSERT_TRUE(Boot());
    // Finds the token in the publisher category. A missing label records a failure and returns 0
    // instead of reading through null.
    const auto field = [&](const char* label) {
        const sw::DebugOption* option = panel.Find(PublisherDebugOptions::kCategory, label);
        EXPECT_NE(option, nullptr) << label;
        return option ? option->token : 0;
    };
    EXPECT_EQ(panel.Find(PublisherDebugOptions::kCategory, "Channel")->Get<std::string>(),
              sdk.setting().Channel);
    EXPECT_TRUE(panel.Set<std::string>(field("Channel"), "vivo"));
    // The new channel counts at once, with no reboot between the edit and the query.
    EXPECT_TRUE(SdkController::GetchannelType(channelType::vivo));
    EXPECT_FALSE(SdkController::IsCommon());
    {
        sw::LogCapture log;
        // The panel call still returns true when the name is refused; the refusal shows in the
        // unchanged setting and the single warning.
        EXPECT_TRUE(panel.Set<std::string>(field("Channel"), "vi vo;"));
        EXPECT_EQ(sdk.setting().Channel, "vivo") << "a name with spaces is refused";
        EXPECT_EQ(log.Count(sw::LogLevel::Warning), 1u);
    }
    // A negative delay is raised to zero: -2 becomes 0.
    EXPECT_TRUE(panel.Set<float>(field("AdDelaySeconds"), -2.0f));
    EXPECT_EQ(sdk.setting().DelaySeconds, 0.0f);
    // The text is split at commas, each part is trimmed and blank parts are dropped: three parts
    // here, of which the middle one is only a space, leave two placements.
    EXPECT_TRUE(panel.Set<std::string>(field("NotReadyPlacements"), " shop_mfzs, ,dj_mfzs"));
    EXPECT_EQ(sdk.setting().NotReadyPlacements, (std::vector<std::string>{"shop_mfzs", "dj_mfzs"}));
    EXPECT_FALSE(SdkController::adReady(AdType::Video, "shop_mfzs"));
    EXPECT_TRUE(SdkController::adReady(AdType::Video, "double_mfzs"));
    // The text read back is joined from the stored list, so the spaces and the blank part that
    // were typed do not return.
    EXPECT_EQ(
        panel.Find(PublisherDebugOptions::kCategory, "NotReadyPlacements")->Get<std::string>(),
        "shop_mfzs,dj_mfzs");
}

}  // namespace
