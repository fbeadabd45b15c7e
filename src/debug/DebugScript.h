#pragma once

#include <optional>
#include <string_view>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

// The small in-game debug window: switches the publisher bridge's advertisements and takes
// a level number (kept only: nothing jumps to it).
class DebugScript : public sw::Component {
    SW_COMPONENT(DebugScript)
public:
    sw::Ref<sw::Button> setAd_OkBtn;
    sw::Ref<sw::Button> level_OkBtn;
    sw::Ref<sw::Button> close_Button;
    sw::Ref<sw::InputField> JumpLevelInput;
    sw::Ref<sw::Toggle> IsADTogle;

    int jumpLevel() const { return m_jumpLevel; }

    // SdkController::isAd takes the toggle's state.
    void OnClickSetAd();
    // Empty input: 0. A number above 0 also closes the window; text that is no whole number
    // is refused with a warning and the level stays.
    void OnClickLevel();
    void OnClickClose();

    // Whole decimal numbers with an optional sign, surrounding spaces allowed.
    static std::optional<int> ParseLevel(std::string_view text);

    void Start() override;

    static void Reflect(sw::Fields<DebugScript>& f) {
        f.Field("setAd_OkBtn", &DebugScript::setAd_OkBtn)
            .Field("level_OkBtn", &DebugScript::level_OkBtn)
            .Field("close_Button", &DebugScript::close_Button)
            .Field("JumpLevelInput", &DebugScript::JumpLevelInput)
            .Field("IsADTogle", &DebugScript::IsADTogle);
    }

private:
    int m_jumpLevel = 0;
};
