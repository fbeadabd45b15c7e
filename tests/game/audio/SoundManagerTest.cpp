/*
 * Checks that SoundManager plays the right clip for each id on top of what already sounds, and
 * that its enabled state decides whether a request plays at all. The tests use the authored
 * object, which takes over the stored sound setting only when its first frame runs; Start runs
 * that frame, while the settings test steps by itself to look at both sides of it. Results are
 * read from the headless backend's voices and from the log.
 */
#include "audio/SoundManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioTestWorld.h"
#include "audio/SoundClips.h"
#include "data/Data.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

using Id = SoundManager::SoundId;

class SoundManagerTest : public AudioTestWorld {
protected:
    // The game's authored manager, woken and started.
    SoundManager* Start() {
        sw::GameObject* go = sw::Instantiate("SoundManager");
        // ASSERT cannot be used in a function that returns a value, so a failure is recorded here
        // and null is returned; callers assert on the result.
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        engine.Step(kDt);
        return go->GetComponent<SoundManager>();
    }
};

TEST_F(SoundManagerTest, EachIdPlaysItsOwnClipOverTheOthers) {
    SoundManager* sound = Start();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(SoundManager::Instance(), sound);
    ASSERT_TRUE(sound->AudioSource);
    EXPECT_EQ(sound->AudioSource->gameObject(), sound->gameObject());

    // The id's numeric value is the index into AudioClipList, so the authored list must keep the
    // order of the enum. A list that is too short makes at() throw.
    const std::vector<std::pair<Id, const char*>> table = {
        {Id::ClickButton, SoundClips::kClickButton},
        {Id::GetGoodFood, SoundClips::kGetGoodFood},
        {Id::GetBadFood, SoundClips::kGetBadFood},
        {Id::DropFood, SoundClips::kDropFood},
        {Id::DropAll, SoundClips::kDropAll},
        {Id::JingleSuccess, SoundClips::kJingleSuccess},
        {Id::JingleFailure, SoundClips::kJingleFailure},
    };
    // No frame runs inside the loop, so nothing ends and the list of sounding clips must grow by
    // one name each time.
    std::vector<std::string> expected;
    for (const auto& [id, clip] : table) {
        SCOPED_TRACE(clip);
        EXPECT_EQ(sound->AudioClipList.at(static_cast<size_t>(id)),
                  sw::AudioClipLibrary::Load(clip));
        sound->PlaySound(id);
        expected.push_back(clip);
        // One-shots overlap: the earlier ones still sound.
        EXPECT_EQ(Sounding(), expected);
    }
    EXPECT_TRUE(sound->AudioSource->isPlaying());

    // The same id again overlaps itself, and everything ends with its clip.
    sound->PlaySound(Id::DropFood);
    // Seven voices from the table plus the repeated one. The 90 frames that follow are 1.5 s,
    // longer than the longest clip here, the failure jingle at 1.2 s.
    EXPECT_EQ(Backend().activeVoiceCount(), 8);
    engine.StepFrames(90, kDt);
    EXPECT_EQ(Backend().activeVoiceCount(), 0);
    EXPECT_FALSE(sound->AudioSource->isPlaying());
}

TEST_F(SoundManagerTest, TheStoredSoundSettingIsReadOnceWhenFirstActive) {
    Data::SetIsSoundOn(false);
    sw::GameObject* go = sw::Instantiate("SoundManager");
    ASSERT_NE(go, nullptr);
    SoundManager* sound = go->GetComponent<SoundManager>();
    EXPECT_TRUE(sound->Enable()) << "on until it first runs";
    engine.Step(kDt);
    EXPECT_FALSE(sound->Enable());

    // Enable does not write the store, and later changes of the store leave it alone.
    sound->SetEnable(true);
    // The manager is on while the store still says off, so the setter did not write through.
    EXPECT_FALSE(Data::IsSoundOn());
    sound->SetEnable(false);
    // Store and manager are set to opposite values, so a later frame that read the store again
    // would switch the manager on.
    Data::SetIsSoundOn(true);
    engine.StepFrames(3, kDt);
    EXPECT_FALSE(sound->Enable());
}

TEST_F(SoundManagerTest, WhileDisabledNoIdPlays) {
    SoundManager* sound = Start();
    ASSERT_NE(sound, nullptr);
    sound->SetEnable(false);
    sw::LogCapture log;
    // Runs one past the last id on purpose: while disabled, the request must end before the id is
    // checked, so even that one logs no error.
    for (int id = 0; id <= static_cast<int>(Id::JingleFailure) + 1; ++id)
        sound->PlaySound(static_cast<Id>(id));
    EXPECT_EQ(Backend().startedCount(), 0u);
    EXPECT_EQ(log.Count(sw::LogLevel::Error), 0u) << "not even an unknown id is looked at";

    sound->SetEnable(true);
    // Only the click sounds: requests made while disabled were dropped, not kept for later.
    sound->PlaySound(Id::ClickButton);
    EXPECT_EQ(Sounding(), std::vector<std::string>{SoundClips::kClickButton});
}

TEST_F(SoundManagerTest, AnIdWithoutAClipOrNoSourceLogsAndPlaysNothing) {
    SoundManager* sound = Start();
    ASSERT_NE(sound, nullptr);
    sw::LogCapture log;
    sound->PlaySound(static_cast<Id>(7));
    // Tries the lower end as well; -1 would become a huge index if it were merely cast to size_t.
    sound->PlaySound(static_cast<Id>(-1));
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error, "SoundManager: no clip for sound id 7"));
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error, "SoundManager: no clip for sound id -1"));

    // Takes effect at once, so the next line already finds no source. The id used there has a
    // clip, which leaves the source as the only cause of the error.
    sw::DestroyImmediate(sound->AudioSource.Get());
    sound->PlaySound(Id::ClickButton);
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error, "SoundManager: no audio source to play on"));
    EXPECT_EQ(Backend().startedCount(), 0u);
}

}  // namespace
