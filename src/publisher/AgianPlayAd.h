#pragma once

#include <functional>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

// A confirmation panel with one OK button that runs the callback it was given.
class AgianPlayAd : public sw::Component {
    SW_COMPONENT(AgianPlayAd)
public:
    std::function<void()> Callback_;
    sw::Ref<sw::Button> okBtn;

    void RefreshUI(std::function<void()> callback);
    // Runs the stored callback once (if any) and hides the panel.
    void OnOkButon();

    void Start() override;

    static void Reflect(sw::Fields<AgianPlayAd>& f) { f.Field("okBtn", &AgianPlayAd::okBtn); }
};
