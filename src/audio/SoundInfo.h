#pragma once

#include <memory>

#include "audio/Enums_sound.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Reflection.h"

// One clip the music manager can play: {"id": "SoundBGM", "type": "SoundMusic", "clip": "BgmMain"}.
struct SoundInfo {
    Enums_sound::SoundId id = Enums_sound::SoundId::SoundBGM;
    Enums_sound::SoundType type = Enums_sound::SoundType::SoundMusic;
    std::shared_ptr<const sw::AudioClip> clip;

    static void Reflect(sw::Fields<SoundInfo>& f) {
        f.Field("id", &SoundInfo::id)
            .Field("type", &SoundInfo::type)
            .Field("clip", &SoundInfo::clip);
    }
};
