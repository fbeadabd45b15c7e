/*
 * Stores the capture switch and passes changes to the enabled components through one shared
 * stream. Start applies the stored state, and the subscription made in OnEnable follows later
 * changes.
 */
#include "debug/DebugCaptureMode.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/render/MeshRenderer.h"

SW_REGISTER_COMPONENT(DebugCaptureMode)

bool DebugCaptureMode::CaptureMode() {
    // Stored numbers other than 1 count as off.
    return sw::Prefs::GetInt(kPrefsKey, 0) == 1;
}

void DebugCaptureMode::SetCaptureMode(bool value) {
    sw::Prefs::SetInt(kPrefsKey, value ? 1 : 0);
    sw::Prefs::Save();
    CaptureModeEvent().OnNext(value);
}

sw::Subject<bool>& DebugCaptureMode::CaptureModeEvent() {
    static sw::Subject<bool> stream;
    return stream;
}

void DebugCaptureMode::OnEnable() {
    const sw::Ref<DebugCaptureMode> self(this);
    // The callback goes through the handle, so it does nothing once the component is gone.
    m_subscription = CaptureModeEvent().Subscribe([self](bool value) {
        if (DebugCaptureMode* mode = self.Get()) mode->SwitchProps(value);
    });
}

void DebugCaptureMode::OnDisable() {
    m_subscription.Dispose();
}

void DebugCaptureMode::Start() {
    SwitchProps(CaptureMode());
}

void DebugCaptureMode::SwitchProps(bool value) {
    for (const sw::Ref<sw::GameObject>& ref : disableObjects) {
        sw::GameObject* object = ref.Get();
        // Deactivating its own object would disable this component and end its subscription,
        // leaving it deaf to the switch going off.
        if (!object || object == gameObject()) continue;
        for (sw::MeshRenderer* renderer : object->GetComponentsInChildren<sw::MeshRenderer>(true))
            renderer->SetEnabled(!value);
        object->SetActive(!value);
    }
}
