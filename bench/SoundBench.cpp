/*
 * Measures sound work at two moments: building the clips, and playing one effect per frame through
 * each of the two managers. The playing cases share a small world that installs an in-memory store
 * and a device around an engine. Each creates its manager by hand, gives it clips, runs 30 frames
 * and only then reads the allocation counter.
 */
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "audio/MusicManager.h"
#include "audio/SoundClips.h"
#include "audio/SoundManager.h"
#include "data/AppData.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Save data in memory and a device with a fixed id, so nothing is written outside.
class SoundWorld {
public:
    SoundWorld() : device_(FixedId()), deviceScope_(device_) {
        // The store goes in before AppData is reset, so data held from an earlier benchmark is
        // dropped with this store already in place.
        sw::Prefs::Use(&store_);
        AppData::ResetInstance();
    }
    ~SoundWorld() {
        // The reverse of setup: AppData is reset while the store is still attached, and Prefs lets
        // go of it before the member is destroyed.
        AppData::ResetInstance();
        sw::Prefs::Use(nullptr);
    }
    // Declared first, so it is built before the store and device and destroyed after them; its
    // teardown runs once Prefs has been detached.
    sw::Engine engine;

private:
    // Static because it runs in the constructor's initializer list, before device_ exists.
    static sw::DesktopDeviceOptions FixedId() {
        sw::DesktopDeviceOptions options;
        options.idSource = sw::DeviceIdSource::Fixed;
        options.fixedId = "bench";
        return options;
    }
    sw::PreferenceStore store_;
    sw::DesktopDevice device_;
    sw::ScopedPlatformService<sw::IDevice> deviceScope_;
};

// Synthesising every game sound, as start-up does once.
void BM_SoundClipsAll(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundClips::All());
}
BENCHMARK(BM_SoundClipsAll)->Unit(benchmark::kMillisecond);

// One effect a frame through the sound manager, overlapping the last few.
void BM_SoundManagerPlaySoundPerFrame(benchmark::State& state) {
    SoundWorld world;
    sw::GameObject* go = sw::GameObject::Create("SoundManager");
    auto* source = go->AddComponent<sw::AudioSource>();
    auto* sound = go->AddComponent<SoundManager>();
    sound->AudioSource = source;
    // The same clip fills all seven slots, so the sound played does not depend on which slot is
    // picked.
    sound->AudioClipList.assign(7, sw::AudioClipLibrary::Load(SoundClips::kDropFood));
    // These frames play nothing, so whatever the first PlaySound calls allocate is part of the
    // reported figure.
    world.engine.StepFrames(30, kDt);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        sound->PlaySound(SoundManager::SoundId::DropFood);
        world.engine.Step(kDt);
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                     static_cast<double>(state.iterations());
}
BENCHMARK(BM_SoundManagerPlaySoundPerFrame);

// One pooled effect a frame through the music manager: the pool settles and is reused.
void BM_MusicManagerPlayEffectPerFrame(benchmark::State& state) {
    SoundWorld world;
    auto* music = sw::GameObject::Create("MusicManager")->AddComponent<MusicManager>();
    // Registered with the type SoundEffect despite its id, so that Play treats it as an effect.
    music->soundInfos.push_back({Enums_sound::SoundId::SoundBGM,
                                 Enums_sound::SoundType::SoundEffect,
                                 sw::AudioClipLibrary::Load(SoundClips::kClickButton)});
    // Unlike the case above, the warm-up plays the effect too, letting the pool grow before
    // counting.
    for (int i = 0; i < 30; ++i) {
        music->Play(Enums_sound::SoundId::SoundBGM, false);
        world.engine.Step(kDt);
    }
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        music->Play(Enums_sound::SoundId::SoundBGM, false);
        world.engine.Step(kDt);
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                     static_cast<double>(state.iterations());
    // Read after the loop: with reuse the size stays level however many iterations ran.
    state.counters["pool"] = static_cast<double>(music->effectAudios.size());
}
BENCHMARK(BM_MusicManagerPlayEffectPerFrame);

}  // namespace
