/*
 * Drives MusicManager on the headless audio backend, stepping the engine in frames of 1/60 s and
 * reading back its sources, the backend's voices, the callbacks and the AppData record. Most tests
 * build a manager with a single record, then change that record's clip between requests to steer
 * which source is taken. The record's type decides the path: music goes to one looping source,
 * effects go to a pool that grows on demand. Settings pass through AppData in memory, so a test
 * that needs a setting in force from the start writes it there before making the manager.
 */
#include "audio/MusicManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestWorld.h"
#include "audio/SoundClips.h"
#include "data/AppData.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

using Id = Enums_sound::SoundId;
using Type = Enums_sound::SoundType;

// No record uses it: the game has a single id.
constexpr auto kUnknownId = static_cast<Id>(1);

class MusicManagerTest : public AudioTestWorld {
protected:
    // A manager whose only record is of the given kind, for a clip of `seconds`.
    MusicManager* Make(Type type, const std::string& clipName = "Tune", float seconds = 0.5f) {
        sw::GameObject* go = sw::GameObject::Create("Music");
        // Adding the component already creates the roots and the music source; no frame has to run
        // first.
        auto* music = go->AddComponent<MusicManager>();
        // The record can be added this late because Play looks records up at the time of the
        // request. Tests rely on the same thing when they swap the clip of soundInfos[0].
        music->soundInfos.push_back({Id::SoundBGM, type, Clip(clipName, seconds)});
        return music;
    }
    // Counts the pooled effect sources that sound now; the music source is not part of the pool,
    // and a paused source does not count as playing.
    static int Playing(const MusicManager& m) {
        int n = 0;
        for (const auto& s : m.effectAudios) n += s->isPlaying() ? 1 : 0;
        return n;
    }
};

TEST_F(MusicManagerTest, CreationMakesTheTwoRootsAndRegistersItself) {
    MusicManager* music = Make(Type::SoundMusic);
    EXPECT_EQ(MusicManager::instance_sound.Get(), music);
    // The pointers are dereferenced below, so a null one has to end the test here.
    ASSERT_TRUE(music->musicRoot && music->effectRoot && music->musicAudio);
    for (sw::GameObject* root : {music->musicRoot.Get(), music->effectRoot.Get()}) {
        EXPECT_EQ(root->transform()->parent(), music->transform());
        EXPECT_EQ(root->transform()->localPosition(), glm::vec3(0.0f));
    }
    EXPECT_EQ(music->musicRoot->name(), "MusicRoot");
    EXPECT_EQ(music->effectRoot->name(), "EffectRoot");
    EXPECT_EQ(music->musicAudio->gameObject(), music->musicRoot.Get());
    EXPECT_TRUE(music->musicAudio->loop());
    EXPECT_TRUE(music->effectAudios.empty());
    EXPECT_EQ(music->volume(), 1.0f);
    EXPECT_TRUE(music->isMusicOn() && music->isEffectOn() && music->isShakeOn());

    // The last one created takes the static field; a destroyed one reads as null.
    MusicManager* second = Make(Type::SoundMusic);
    EXPECT_EQ(MusicManager::instance_sound.Get(), second);
    // The first manager is still alive at this point, yet the field does not fall back to it.
    sw::DestroyImmediate(second->gameObject());
    EXPECT_FALSE(MusicManager::instance_sound);
}

TEST_F(MusicManagerTest, TheAuthoredBackgroundMusicLoopsOnTheMusicSource) {
    sw::GameObject* go = sw::Instantiate("MusicManager");
    ASSERT_NE(go, nullptr);
    MusicManager* music = go->GetComponent<MusicManager>();
    ASSERT_EQ(music->soundInfos.size(), 1u);
    const auto bgm = sw::AudioClipLibrary::Load(SoundClips::kBgmMain);
    EXPECT_EQ(music->soundInfos[0].clip, bgm);
    EXPECT_EQ(music->soundInfos[0].type, Type::SoundMusic);

    // As the publisher screen asks for it: no loop, no callback. Music loops anyway.
    music->Play(Id::SoundBGM, false);
    EXPECT_EQ(music->musicAudio->clip(), bgm);
    EXPECT_TRUE(music->musicAudio->loop());
    EXPECT_TRUE(music->musicAudio->isPlaying());
    // One full pass of the clip plus 30 frames, half a second more: about 630 frames for a tune of
    // ten seconds. That is enough to cross the loop point once.
    const int frames = static_cast<int>(bgm->length() / kDt) + 30;
    engine.StepFrames(frames, kDt);
    EXPECT_TRUE(music->musicAudio->isPlaying()) << "still playing past its length";
    // More time has passed than the clip is long, so a position below its length shows that
    // playback wrapped round.
    EXPECT_LT(music->musicAudio->time(), bgm->length());
    EXPECT_TRUE(music->effectAudios.empty());
    // Looping stays within one voice; a manager that replayed the clip at its end would have
    // started two.
    EXPECT_EQ(Backend().startedCount(), 1u);
}

TEST_F(MusicManagerTest, ARepeatedMusicRequestNeitherRestartsNorCallsBack) {
    MusicManager* music = Make(Type::SoundMusic, "Tune", 2.0f);
    int calls = 0;
    music->Play(Id::SoundBGM, false, [&calls] { ++calls; });
    engine.StepFrames(30, kDt);
    // Thirty frames are about 0.5 s; the position is kept to show below that the second request
    // did not move it.
    const float time = music->musicAudio->time();
    EXPECT_GT(time, 0.4f);

    // Same name, other clip object: still "the same music".
    music->soundInfos[0].clip = Clip("Tune", 2.0f);
    // This callback adds 100 rather than 1, so that a wrong call would show in the total and tell
    // which request it came from.
    music->Play(Id::SoundBGM, true, [&calls] { calls += 100; });
    EXPECT_EQ(music->musicAudio->time(), time);
    // With the 30 frames before, this makes 180 frames or 3 s. The first callback is due at 2 s
    // and a second one would have been due at 2.5 s, so both had time to come.
    engine.StepFrames(150, kDt);
    EXPECT_EQ(calls, 1) << "only the first request called back, once";
    EXPECT_EQ(Backend().startedCount(), 1u);

    // Another tune replaces it.
    music->soundInfos[0].clip = Clip("Other", 1.0f);
    music->Play(Id::SoundBGM, false);
    EXPECT_EQ(music->musicAudio->clip()->name(), "Other");
    // Only the new name is listed, so the old tune was stopped and not merely overlaid.
    EXPECT_EQ(Sounding(), std::vector<std::string>{"Other"});
}

TEST_F(MusicManagerTest, TheMusicSwitchStopsAtOnceAndRestartsFromTheTop) {
    MusicManager* music = Make(Type::SoundMusic, "Tune", 2.0f);
    music->Play(Id::SoundBGM, false);
    engine.StepFrames(60, kDt);
    EXPECT_GT(music->musicAudio->time(), 0.9f);

    music->SetIsMusicOn(false);
    EXPECT_FALSE(music->isMusicOn());
    EXPECT_FALSE(AppData::Instance().isMusicOn);
    EXPECT_FALSE(music->musicAudio->isPlaying());
    // Switching off releases the voice. PauseSound differs: there the voices stay active and only
    // fall silent.
    EXPECT_EQ(Backend().activeVoiceCount(), 0);

    music->SetIsMusicOn(true);
    EXPECT_TRUE(music->musicAudio->isPlaying());
    // The clip stays on the source while off, but its position does not: playback was about 1 s in
    // and begins again at 0.
    EXPECT_EQ(music->musicAudio->time(), 0.0f);
    engine.Step(kDt);
    EXPECT_NEAR(music->musicAudio->time(), kDt, 1e-4f);

    // The record changes in memory only.
    EXPECT_FALSE(store.HasKey(AppData::kKey));
}

TEST_F(MusicManagerTest, MusicAskedForWhileOffWaitsForTheSwitch) {
    // Set before the manager exists, as a stored setting would be.
    AppData::Instance().isMusicOn = false;
    MusicManager* music = Make(Type::SoundMusic);
    music->Play(Id::SoundBGM, false);
    // The request still puts the clip on the source while music is off; that is what lets the
    // switch start it later without another Play.
    EXPECT_EQ(music->musicAudio->clip()->name(), "Tune");
    EXPECT_FALSE(music->musicAudio->isPlaying());
    // The same clip again while off does not start it.
    music->Play(Id::SoundBGM, false);
    EXPECT_FALSE(music->musicAudio->isPlaying());
    EXPECT_EQ(Backend().startedCount(), 0u);

    music->SetIsMusicOn(true);
    EXPECT_EQ(Sounding(), std::vector<std::string>{"Tune"});
}

TEST_F(MusicManagerTest, ThePoolGrowsForOverlapsAndReusesAFinishedSource) {
    MusicManager* music = Make(Type::SoundEffect, "Pop", 0.5f);
    music->Play(Id::SoundBGM, false);
    ASSERT_EQ(music->effectAudios.size(), 1u);
    // Kept so that the later checks follow this very source, whatever happens to the pool.
    const sw::Ref<sw::AudioSource> first = music->effectAudios[0];
    EXPECT_EQ(first->gameObject(), music->effectRoot.Get());
    EXPECT_FALSE(first->loop());
    // Ten frames are about 0.17 s of a 0.5 s clip, so the source is still busy at the next
    // request.
    engine.StepFrames(10, kDt);

    // The first still plays: a second source joins the pool.
    music->Play(Id::SoundBGM, false);
    ASSERT_EQ(music->effectAudios.size(), 2u);
    EXPECT_EQ(music->effectAudios[1]->gameObject(), music->effectRoot.Get());
    EXPECT_EQ(Playing(*music), 2);

    // Both finished: the third request takes the first again.
    engine.StepFrames(40, kDt);
    // The first source has had 50 frames and the second 40, both past the 30 that the clip lasts.
    EXPECT_EQ(Playing(*music), 0);
    music->Play(Id::SoundBGM, false);
    EXPECT_EQ(music->effectAudios.size(), 2u);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(music->effectAudios[1]->isPlaying());
    // The root holds exactly the pooled sources, so reuse left no stray component behind.
    EXPECT_EQ(music->effectRoot->GetComponentsInChildren<sw::AudioSource>(true).size(), 2u);

    // A loop request loops the effect.
    engine.StepFrames(40, kDt);
    // The 40 frames before this free the source again. Its loop flag was false until now, so the
    // flag has to be set on reuse as well as on creation.
    music->Play(Id::SoundBGM, true);
    EXPECT_TRUE(first->loop());
    // 120 frames are 2 s, four lengths of the clip; an effect that did not loop would have ended
    // long before.
    engine.StepFrames(120, kDt);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(music->effectAudios.size(), 2u);
}

TEST_F(MusicManagerTest, EffectSourcesAreMatchedByClipNameAndPausedByIdentity) {
    MusicManager* music = Make(Type::SoundEffect, "Pop", 0.5f);
    // Keeps the original clip object. The test later puts it back to tell a match by identity from
    // a match by name.
    const auto pop = music->soundInfos[0].clip;
    music->Play(Id::SoundBGM, false);
    engine.StepFrames(40, kDt);

    // A free source holding another clip is not taken.
    music->soundInfos[0].clip = Clip("Ding", 0.5f);
    // The first source is free but holds "Pop", so the pool grows instead of giving that source a
    // new clip.
    music->Play(Id::SoundBGM, false);
    ASSERT_EQ(music->effectAudios.size(), 2u);
    EXPECT_EQ(music->effectAudios[1]->clip()->name(), "Ding");
    engine.StepFrames(40, kDt);

    // An equal-named clip finds the first source, which keeps the clip it holds.
    const auto popAgain = Clip("Pop", 0.5f);
    music->soundInfos[0].clip = popAgain;
    // The request carries popAgain, but the source found by name is started as it is and its clip
    // is not replaced.
    music->Play(Id::SoundBGM, false);
    ASSERT_EQ(music->effectAudios.size(), 2u);
    EXPECT_EQ(music->effectAudios[0]->clip(), pop);
    EXPECT_TRUE(music->effectAudios[0]->isPlaying());

    // Pausing compares identity: the equal-named record pauses nothing...
    music->PauseSound(Id::SoundBGM);
    EXPECT_TRUE(music->effectAudios[0]->isPlaying());
    // ...the record holding the very clip pauses every source playing it.
    music->soundInfos[0].clip = pop;
    // The first source is still playing and the second holds "Ding", so neither fits and a third
    // is added. Now two sources play the same clip object, which PauseSound must both find.
    music->Play(Id::SoundBGM, false);
    ASSERT_EQ(music->effectAudios.size(), 3u);
    EXPECT_EQ(music->effectAudios[2]->clip(), pop);
    EXPECT_EQ(Sounding(), (std::vector<std::string>{"Pop", "Pop"}));
    music->PauseSound(Id::SoundBGM);
    EXPECT_FALSE(music->effectAudios[0]->isPlaying());
    EXPECT_FALSE(music->effectAudios[2]->isPlaying());
    EXPECT_TRUE(Sounding().empty());
    // A paused voice keeps its slot, which is why Sounding is empty while two voices are still
    // active.
    EXPECT_EQ(Backend().activeVoiceCount(), 2) << "paused, not stopped";

    // An unknown id pauses nothing.
    music->effectAudios[0]->UnPause();
    // One source was resumed just before, so there is something playing that a careless match on
    // an unknown id could pause.
    music->PauseSound(kUnknownId);
    EXPECT_TRUE(music->effectAudios[0]->isPlaying());
}

TEST_F(MusicManagerTest, EffectsSwitchedOffPlayNothingAndCallNothingBack) {
    MusicManager* music = Make(Type::SoundEffect);
    music->SetIsEffectOn(false);
    EXPECT_FALSE(AppData::Instance().isEffectOn);
    int calls = 0;
    // The AudioCallback line is logged as soon as a wait for a callback begins, so the capture has
    // to be in place before Play.
    sw::LogCapture log;
    music->Play(Id::SoundBGM, false, [&calls] { ++calls; });
    engine.StepFrames(60, kDt);
    // With effects off the request ends before a source is made, so the pool is not even filled in
    // advance.
    EXPECT_TRUE(music->effectAudios.empty());
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(log.ContainsSubstring(sw::LogLevel::Info, "AudioCallback:"));

    // The shake switch is only stored.
    music->SetIsShakeOn(false);
    EXPECT_FALSE(music->isShakeOn());
    EXPECT_FALSE(AppData::Instance().isShakeOn);
    EXPECT_FALSE(store.HasKey(AppData::kKey));
}

TEST_F(MusicManagerTest, AnIdWithoutARecordPlaysNothingAndCallsNothingBack) {
    MusicManager* music = Make(Type::SoundEffect);
    int calls = 0;
    sw::LogCapture log;
    music->Play(kUnknownId, true, [&calls] { ++calls; });
    engine.StepFrames(60, kDt);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(music->effectAudios.empty());
    EXPECT_EQ(Backend().startedCount(), 0u);
    // Without a record there is no clip length to wait for, so no AudioCallback line appears
    // either.
    EXPECT_EQ(log.Count(sw::LogLevel::Info), 0u);

    // The first record with the id wins.
    music->soundInfos.insert(music->soundInfos.begin(),
                             SoundInfo{Id::SoundBGM, Type::SoundMusic, Clip("First", 1.0f)});
    // Both records now have the same id but different types. The tune goes to the music source and
    // the pool stays empty, which shows that the effect record behind it was not played too.
    music->Play(Id::SoundBGM, false);
    EXPECT_EQ(Sounding(), std::vector<std::string>{"First"});
    EXPECT_TRUE(music->effectAudios.empty());
}

TEST_F(MusicManagerTest, VolumeReachesTheMusicAndEveryPooledSource) {
    // Written before Make, since the manager applies the stored volume to its music source on
    // creation.
    AppData::Instance().volume = 0.3f;
    MusicManager* music = Make(Type::SoundEffect);
    EXPECT_EQ(music->musicAudio->volume(), 0.3f) << "the stored volume holds from the start";
    music->Play(Id::SoundBGM, false);
    // No frame runs between the two requests, so the first source is busy and the second request
    // adds another.
    music->Play(Id::SoundBGM, false);
    ASSERT_EQ(music->effectAudios.size(), 2u);
    for (const auto& s : music->effectAudios) EXPECT_EQ(s->volume(), 0.3f);

    music->SetVolume(0.6f);
    EXPECT_EQ(AppData::Instance().volume, 0.6f);
    EXPECT_EQ(music->volume(), 0.6f);
    EXPECT_EQ(music->musicAudio->volume(), 0.6f);
    for (const auto& s : music->effectAudios) EXPECT_EQ(s->volume(), 0.6f);
    // Checks the voices already sounding, not just the values on the sources: the change must
    // reach playback that has begun. Free slots are skipped, as their volume means nothing.
    for (const auto& v : Backend().voices()) {
        if (v.active) {
            EXPECT_FLOAT_EQ(v.volume, 0.6f);
        }
    }

    // A source added after the change follows it too.
    music->Play(Id::SoundBGM, false);
    // Still no frame has run, so the two earlier sources are busy and this request had to create
    // one.
    ASSERT_EQ(music->effectAudios.size(), 3u);
    EXPECT_EQ(music->effectAudios[2]->volume(), 0.6f);

    sw::LogCapture log;
    // NaN must not reach the record or the sources; the previous 0.6 stays and a warning tells of
    // it.
    music->SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(music->volume(), 0.6f);
    EXPECT_TRUE(
        log.Contains(sw::LogLevel::Warning, "MusicManager: ignored a volume that is not a number"));
    EXPECT_FALSE(store.HasKey(AppData::kKey));
}

TEST_F(MusicManagerTest, TheCallbackComesWhenTheClipEndsInGameTime) {
    // Half a second is 30 steps of 1/60 s.
    MusicManager* music = Make(Type::SoundEffect, "Pop", 0.5f);
    int calls = 0;
    sw::LogCapture log;
    music->Play(Id::SoundBGM, false, [&calls] { ++calls; });
    // The length in seconds is logged at the time of the request, not when the callback comes.
    EXPECT_TRUE(log.Contains(sw::LogLevel::Info, "AudioCallback:0.5"));
    // One frame short of the clip's 30, so that the next single step pins down the exact frame on
    // which sound and callback both end.
    engine.StepFrames(29, kDt);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(music->effectAudios[0]->isPlaying());
    engine.Step(kDt);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(music->effectAudios[0]->isPlaying()) << "sound and callback end together";
    // Two more clip lengths, to show that the wait is not repeated.
    engine.StepFrames(60, kDt);
    EXPECT_EQ(calls, 1);

    // Paused game time holds the callback back, though the sound runs on real time.
    music->Play(Id::SoundBGM, false, [&calls] { ++calls; });
    sw::Time::SetTimeScale(0.0f);
    // Sixty frames are 1 s of real time, enough to end the sound, but at scale 0 no game time
    // passes and the wait does not move.
    engine.StepFrames(60, kDt);
    EXPECT_FALSE(music->effectAudios[0]->isPlaying());
    EXPECT_EQ(calls, 1);
    sw::Time::SetTimeScale(1.0f);
    // No part of the wait was used up during the pause, so the full 30 frames are needed after it.
    engine.StepFrames(30, kDt);
    EXPECT_EQ(calls, 2);
}

TEST_F(MusicManagerTest, MusicCallsBackAfterOneLengthAndAGoneManagerNever) {
    MusicManager* music = Make(Type::SoundMusic, "Tune", 1.0f);
    int calls = 0;
    music->Play(Id::SoundBGM, false, [&calls] { ++calls; });
    // A clip of 1 s is 60 frames: 59 here and the last one below.
    engine.StepFrames(59, kDt);
    EXPECT_EQ(calls, 0);
    engine.Step(kDt);
    EXPECT_EQ(calls, 1);
    // Two further passes of the looping tune; its wait is tied to the first pass only.
    engine.StepFrames(120, kDt);
    EXPECT_EQ(calls, 1) << "once, though the music loops on";

    // The wait dies with the manager.
    MusicManager* effects = Make(Type::SoundEffect, "Pop", 0.5f);
    effects->Play(Id::SoundBGM, false, [&calls] { ++calls; });
    sw::Destroy(effects->gameObject());
    // Twice the half-second wait, so a callback that outlived its manager would have come by now.
    // The music manager's own callback is already spent and cannot raise the count.
    engine.StepFrames(60, kDt);
    EXPECT_EQ(calls, 1);
}

}  // namespace
