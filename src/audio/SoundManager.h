#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/flow/SceneSingleton.h"

// The game's short sound effects, played by id as overlapping one-shots on one source and
// switched by the stored sound setting.
class SoundManager : public SceneSingleton<SoundManager> {
    SW_COMPONENT(SoundManager)
public:
    // Index into AudioClipList.
    enum class SoundId : int32_t {
        ClickButton = 0,
        GetGoodFood = 1,
        GetBadFood = 2,
        DropFood = 3,
        DropAll = 4,
        JingleSuccess = 5,
        JingleFailure = 6,
    };

    sw::Ref<sw::AudioSource> AudioSource;
    // One clip per SoundId, in id order.
    std::vector<std::shared_ptr<const sw::AudioClip>> AudioClipList;

    // While false nothing plays.
    bool Enable() const { return m_enable; }
    void SetEnable(bool value) { m_enable = value; }

    // Plays the id's clip once over whatever already plays. An id without a clip logs an
    // error and plays nothing.
    void PlaySound(SoundId id);

    void Start() override;

    static void Reflect(sw::Fields<SoundManager>& f) {
        f.Field("AudioSource", &SoundManager::AudioSource)
            .Field("AudioClipList", &SoundManager::AudioClipList);
    }

private:
    bool m_enable = true;
};
