#pragma once

#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"
#include "engine/reactive/Subject.h"

namespace sw {
class GameObject;
}

// Capture mode, for screenshots: hides the listed objects and their mesh renderers while
// the stored switch "CaptureMode" is on. Nothing in the game switches it; a developer does.
class DebugCaptureMode : public sw::Component {
    SW_COMPONENT(DebugCaptureMode)
public:
    static constexpr const char* kPrefsKey = "CaptureMode";

    std::vector<sw::Ref<sw::GameObject>> disableObjects;

    // The stored switch (1 on, 0 off; off when nothing is stored). Setting it stores and
    // saves, then tells every capture-mode component.
    static bool CaptureMode();
    static void SetCaptureMode(bool value);
    static sw::Subject<bool>& CaptureModeEvent();

    // True hides every listed object but this one's own, false shows them again.
    void SwitchProps(bool value);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    static void Reflect(sw::Fields<DebugCaptureMode>& f) {
        f.Field("disableObjects", &DebugCaptureMode::disableObjects);
    }

private:
    sw::Disposable m_subscription;
};
