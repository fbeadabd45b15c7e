/*
 * Defines the sound ids and kinds that music records use and gives each value a text name, so
 * records and log lines can carry words instead of numbers.
 */
#pragma once

#include <cstdint>

#include "engine/content/Reflection.h"

// Ids and kinds of the music manager's sound records.
class Enums_sound {
public:
    enum class SoundId : int32_t {
        SoundBGM = 0,
    };

    enum class SoundType : int32_t {
        SoundMusic = 0,
        SoundEffect = 1,
    };
};

SW_ENUM_NAMES(Enums_sound::SoundId, {"SoundBGM", Enums_sound::SoundId::SoundBGM})
SW_ENUM_NAMES(Enums_sound::SoundType, {"SoundMusic", Enums_sound::SoundType::SoundMusic},
              {"SoundEffect", Enums_sound::SoundType::SoundEffect})
