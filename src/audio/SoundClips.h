#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

// The game's sounds, synthesised in code (no recorded assets) and registered with the clip
// library under the names below (each built on its first load), so content files can name them.
// Every clip is normalised and fades in and out over a few milliseconds, so nothing clicks.
class SoundClips {
public:
    static constexpr const char* kClickButton = "ClickButton";
    static constexpr const char* kGetGoodFood = "GetGoodFood";
    static constexpr const char* kGetBadFood = "GetBadFood";
    static constexpr const char* kDropFood = "DropFood";
    static constexpr const char* kDropAll = "DropAll";
    static constexpr const char* kJingleSuccess = "JingleSuccess";
    static constexpr const char* kJingleFailure = "JingleFailure";
    static constexpr const char* kBgmMain = "BgmMain";

    // A soft, short tick.
    static std::shared_ptr<sw::AudioClip> ClickButton();
    // A bright two-note rising chime.
    static std::shared_ptr<sw::AudioClip> GetGoodFood();
    // A low, buzzy descending blip.
    static std::shared_ptr<sw::AudioClip> GetBadFood();
    // One falling plop.
    static std::shared_ptr<sw::AudioClip> DropFood();
    // A tumbling cascade of plops over a rumble.
    static std::shared_ptr<sw::AudioClip> DropAll();
    // A major arpeggio up to a held chord.
    static std::shared_ptr<sw::AudioClip> JingleSuccess();
    // A falling minor phrase ending on a drooping low note.
    static std::shared_ptr<sw::AudioClip> JingleFailure();
    // Four gentle bars (I-vi-IV-V) of melody, off-beat chords and bass. Every note ends
    // inside the loop, so the clip loops without a seam.
    static std::shared_ptr<sw::AudioClip> BgmMain();

    // Every clip above, in the order of the names.
    static std::vector<std::shared_ptr<sw::AudioClip>> All();
    // Each clip's name, length and maker, in the same order: what the library's generators
    // hand out as deferred clips.
    struct Maker {
        const char* name;
        float seconds;
        std::shared_ptr<sw::AudioClip> (*make)();
    };
    static const std::array<Maker, 8>& Makers();
    // Registers every clip with sw::AudioClipLibrary (runs once at start-up; repeat calls
    // replace the clips with equal ones).
    static void RegisterAll();
};
