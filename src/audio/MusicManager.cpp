/*
 * Turns a sound id into playback: the id finds a record, and the record's type sends its clip to
 * the one music source or to a pooled effect source. Awake builds those sources and their parent
 * objects, so it has to run before Play can be heard. The switches and the volume are read from
 * the AppData singleton on each use. Changing the volume or the music switch also acts on live
 * sources, while the effect switch only gates later Play calls.
 */
#include "audio/MusicManager.h"

#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "data/AppData.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/flow/ActionExtensions.h"

SW_REGISTER_COMPONENT(MusicManager)

namespace {

// Compares by name rather than by address, so two separately built copies of a clip count as the
// same one. A source with no clip matches nothing.
bool SameName(const std::shared_ptr<const sw::AudioClip>& held, const sw::AudioClip& clip) {
    return held && held->name() == clip.name();
}

}  // namespace

void MusicManager::Awake() {
    instance_sound.Reset(this);

    sw::GameObject* music = sw::GameObject::Create("MusicRoot", transform());
    music->transform()->SetLocalPosition(glm::vec3(0.0f));
    musicRoot.Reset(music);
    sw::AudioSource* source = music->AddComponent<sw::AudioSource>();
    source->SetLoop(true);
    // The stored volume holds from the first note, not only after the next
    // change.
    source->SetVolume(volume());
    musicAudio.Reset(source);

    sw::GameObject* effects = sw::GameObject::Create("EffectRoot", transform());
    effects->transform()->SetLocalPosition(glm::vec3(0.0f));
    effectRoot.Reset(effects);
}

float MusicManager::volume() const {
    return AppData::Instance().volume;
}

void MusicManager::SetVolume(float value) {
    // Infinities are refused as well as NaN, and before anything is stored, so the record and the
    // sources keep the previous volume.
    if (!std::isfinite(value)) {
        sw::Log::Warning("MusicManager: ignored a volume that is not a number");
        return;
    }
    AppData::Instance().volume = value;
    if (sw::AudioSource* music = musicAudio.Get()) music->SetVolume(value);
    for (const auto& effect : effectAudios)
        if (sw::AudioSource* source = effect.Get()) source->SetVolume(value);
}

bool MusicManager::isMusicOn() const {
    return AppData::Instance().isMusicOn;
}

void MusicManager::SetIsMusicOn(bool value) {
    // Stored before the source is looked up, so the choice holds even without a source; Play reads
    // it for the next track.
    AppData::Instance().isMusicOn = value;
    sw::AudioSource* music = musicAudio.Get();
    if (!music) return;
    if (value)
        music->Play();
    else
        music->Stop();
}

bool MusicManager::isEffectOn() const {
    return AppData::Instance().isEffectOn;
}

void MusicManager::SetIsEffectOn(bool value) {
    AppData::Instance().isEffectOn = value;
}

bool MusicManager::isShakeOn() const {
    return AppData::Instance().isShakeOn;
}

void MusicManager::SetIsShakeOn(bool value) {
    AppData::Instance().isShakeOn = value;
}

// The result points into soundInfos and dangles once that vector changes, so callers use it at
// once and don't keep it.
const SoundInfo* MusicManager::FindInfo(Enums_sound::SoundId id) const {
    for (const SoundInfo& info : soundInfos)
        if (info.id == id) return &info;
    return nullptr;
}

sw::AudioSource* MusicManager::TakeEffectSource(const sw::AudioClip& clip) {
    // Sources are never handed from one clip to another, so each clip needs as many as have ever
    // sounded together: three overlapping plays leave three sources for later reuse.
    for (const auto& pooled : effectAudios) {
        sw::AudioSource* source = pooled.Get();
        if (source && !source->isPlaying() && SameName(source->clip(), clip)) return source;
    }
    sw::GameObject* root = effectRoot.Get();
    if (!root) {
        sw::Log::Error("MusicManager: the EffectRoot object is gone");
        return nullptr;
    }
    sw::AudioSource* source = root->AddComponent<sw::AudioSource>();
    // A new source follows the volume like the ones before it.
    source->SetVolume(volume());
    effectAudios.emplace_back(source);
    return source;
}

void MusicManager::Play(Enums_sound::SoundId id, bool isLoop, std::function<void()> callback) {
    const SoundInfo* info = FindInfo(id);
    if (!info) return;
    if (!info->clip) {
        sw::Log::Warning("MusicManager: the sound record " + std::string(sw::EnumToString(id)) +
                         " has no clip");
        return;
    }
    switch (info->type) {
        case Enums_sound::SoundType::SoundEffect: {
            if (!isEffectOn()) return;
            sw::AudioSource* source = TakeEffectSource(*info->clip);
            if (!source) return;
            // A reused source already holds a clip of this name; this fills a newly added one.
            if (!SameName(source->clip(), *info->clip)) source->SetClip(info->clip);
            source->SetLoop(isLoop);
            source->Play();
            break;
        }
        case Enums_sound::SoundType::SoundMusic: {
            sw::AudioSource* music = musicAudio.Get();
            if (!music) {
                sw::Log::Error("MusicManager: the MusicRoot source is gone");
                return;
            }
            // Asking for the current track leaves it running instead of restarting it, and the
            // callback is dropped too.
            if (SameName(music->clip(), *info->clip)) return;
            // The music source always loops, whatever was asked.
            music->SetClip(info->clip);
            // With music off the clip is still set, so SetIsMusicOn(true) can start it later.
            if (isMusicOn()) music->Play();
            break;
        }
        default:
            return;
    }
    // The wait covers one pass of the clip, so a looping sound of 10 s reports once after 10 s and
    // plays on.
    if (callback) StartCoroutine(AudioCallback(info->clip->length(), std::move(callback)));
}

void MusicManager::PauseSound(Enums_sound::SoundId _id) {
    const SoundInfo* info = FindInfo(_id);
    if (!info) return;
    // The music source is not searched, so music keeps playing.
    for (const auto& pooled : effectAudios) {
        sw::AudioSource* source = pooled.Get();
        if (source && source->clip() == info->clip) source->Pause();
    }
}

// The callback is taken by value because the coroutine outlives the Play call that started it; a
// reference would dangle during the wait.
sw::Coroutine MusicManager::AudioCallback(float time, std::function<void()> callback) {
    sw::Log::Info(fmt::format("AudioCallback:{}", time));
    co_await sw::WaitForSeconds(time);
    ActionExtensions::Call(callback);
}
