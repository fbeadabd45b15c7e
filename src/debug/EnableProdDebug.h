#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/Component.h"
#include "engine/coroutine/Coroutine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace sw {
class Transform;
}

// The production overlay: with the tuning key EnableProdDebug on, a button that opens a list
// of every tuning value as the game reads it. Hidden and click-through otherwise.
class EnableProdDebug : public sw::Component {
    SW_COMPONENT(EnableProdDebug)
public:
    sw::Ref<sw::CanvasGroup> rootCanvasGroup;
    sw::Ref<sw::CanvasGroup> remoteConfigListCanvasGroup;
    sw::Ref<sw::Button> openCheckRemoteConfigButton;
    sw::Ref<sw::Button> closeCheckRemoteConfigButton;
    // Not wired: no mediation debugger is attached.
    sw::Ref<sw::Button> mediationDebuggerButton;
    sw::Ref<sw::Transform> rootConfigList;
    // One row (a CheckRemoteConfigItem).
    sw::TemplateRef checkRemoteConfigItem;

    void Awake() override;
    void Start() override;

    static void Reflect(sw::Fields<EnableProdDebug>& f) {
        f.Field("rootCanvasGroup", &EnableProdDebug::rootCanvasGroup)
            .Field("remoteConfigListCanvasGroup", &EnableProdDebug::remoteConfigListCanvasGroup)
            .Field("openCheckRemoteConfigButton", &EnableProdDebug::openCheckRemoteConfigButton)
            .Field("closeCheckRemoteConfigButton", &EnableProdDebug::closeCheckRemoteConfigButton)
            .Field("mediationDebuggerButton", &EnableProdDebug::mediationDebuggerButton)
            .Field("rootConfigList", &EnableProdDebug::rootConfigList)
            .Field("checkRemoteConfigItem", &EnableProdDebug::checkRemoteConfigItem);
    }

private:
    sw::Coroutine StartRoutine();
    void FillList();
};
