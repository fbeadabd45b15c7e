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

    // Parsed afresh from "HCG.PlayData" on every read: an absent, empty or unreadable text
    // gives an empty list. The write stores and flushes.
    static ::PlayData PlayData();
    static void SetPlayData(const ::PlayData& value);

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
