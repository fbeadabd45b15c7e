/*
 * Plays effects as one-shots on a single source, using the id itself as the index into the clip
 * list, behind a flag that Start copies once from the stored setting, so later changes need
 * SetEnable.
 */
#include "audio/SoundManager.h"

#include <string>

#include "data/Data.h"
#include "engine/core/Log.h"

SW_REGISTER_COMPONENT(SoundManager)

void SoundManager::Start() {
    SetEnable(Data::IsSoundOn());
}

void SoundManager::PlaySound(SoundId id) {
    if (!m_enable) return;
    // A negative id wraps past the end as well.
    const auto index = static_cast<size_t>(id);
    if (index >= AudioClipList.size()) {
        sw::Log::Error("SoundManager: no clip for sound id " +
                       std::to_string(static_cast<int32_t>(id)));
        return;
    }
    sw::AudioSource* source = AudioSource.Get();
    if (!source) {
        sw::Log::Error("SoundManager: no audio source to play on");
        return;
    }
    source->PlayOneShot(AudioClipList[index]);
}
