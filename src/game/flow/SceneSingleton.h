#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

// One component of type T for the whole game, found in the loaded scenes on first use and
// kept alive across scene changes:  class GameManager : public SceneSingleton<GameManager>.
template <typename T>
class SceneSingleton : public sw::Component {
public:
    // The live instance, searched for among the active objects of every loaded scene when
    // there is none yet; null (and an error log) when no scene has one.
    static T* Instance() {
        if (T* live = instance.Get()) return live;
        instance.Reset(Find());
        if (!instance) sw::Log::Error("No GameObject has " + TypeFullName() + " attached");
        return instance.Get();
    }

    // Destroys the instance's object at the end of the frame and forgets it.
    static void DestroyInstance() {
        if (T* live = instance.Get()) {
            sw::Destroy(live->gameObject());
            instance.Reset();
        }
    }

    // Derived classes that override these call the base first.
    void Awake() override {
        if (Instance() != this) {
            // Another one came first.
            sw::Destroy(gameObject());
            return;
        }
        sw::DontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override {}

protected:
    SceneSingleton() = default;

    static inline sw::Ref<T> instance;

private:
    // Skips objects that are already on their way out, such as a destroyed instance that
    // lives until the end of the frame.
    static T* Find() {
        for (T* candidate : sw::Scenes().FindObjectsOfType<T>())
            if (!candidate->IsDestroyRequested()) return candidate;
        return nullptr;
    }

    static std::string TypeFullName() {
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), &std::free);
        return status == 0 && demangled ? std::string(demangled.get()) : typeid(T).name();
    }
};
