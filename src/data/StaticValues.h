#pragma once

#include <type_traits>

#include "data/PlayData.h"
#include "engine/core/Object.h"
#include "engine/platform/SystemLanguage.h"

class ThirdPartyManager;

// Process-wide values: the chosen language, the play counters and the services root.
class StaticValues {
public:
    // The stored choice, or the device's language while the stored value is -1.
    static sw::SystemLanguage CurrentLanguage();
    static void SetCurrentLanguage(sw::SystemLanguage value);

    // The whole play record: parsed afresh on every read from "HCG.PlayData" and the blocks
    // beside it (an absent, empty or unreadable text gives no details). The write stores it
    // whole under "HCG.PlayData", in place of the blocks, and flushes.
    static ::PlayData PlayData();
    static void SetPlayData(const ::PlayData& value);

    // One level's PlayCount (0 when it has none; `known` tells). The game reads and writes
    // the record one level at a time: each block of kPlayBlockLevels levels is a record of
    // its own under "HCG.PlayData.<block>", so a save rewrites one small block however many
    // levels were played. The first write moves a whole "HCG.PlayData" into blocks.
    static int PlayCount(int level, bool* known = nullptr);
    static void SetPlayCount(int level, int playCount);
    static constexpr int kPlayBlockLevels = 100;

    // The services root; null until it registers itself, and again once it is destroyed.
    static ::ThirdPartyManager* ThirdPartyManager();
    // Called by the services root with itself (a template so this header needs only the
    // forward declaration).
    template <typename T>
    static void SetThirdPartyManager(T* manager) {
        static_assert(std::is_same_v<T, ::ThirdPartyManager>);
        s_thirdPartyObject.Reset(manager);
        s_thirdPartyManager = manager;
    }

private:
    // The handle tells whether the root still lives; the pointer is its typed address.
    static inline sw::Ref<sw::Object> s_thirdPartyObject;
    static inline ::ThirdPartyManager* s_thirdPartyManager = nullptr;
};
