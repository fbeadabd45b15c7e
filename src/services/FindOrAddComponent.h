#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

// A service part a controller refers to: the one set in content, else the first beside the
// controller, else a new one (with a warning), so a root authored without it still works.
template <typename T>
T& FindOrAddComponent(sw::Ref<T>& ref, sw::Component& owner, const char* what) {
    if (!ref) ref.Reset(owner.GetComponent<T>());
    if (!ref) {
        sw::Log::Warning(std::string(owner.TypeName()) + ": no " + what + " set; using a new one");
        ref.Reset(owner.gameObject()->AddComponent<T>());
    }
    return *ref.Get();
}
