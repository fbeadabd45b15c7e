#pragma once

#include <cstdint>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/coroutine/Coroutine.h"
#include "ui/OptionMenu.h"

// Pauses the game clock while the option menu or the developer's options panel is shown and
// gives back the speed it had; hides the banner while the options panel covers it.
class OpenMenuChecker : public sw::Component {
    SW_COMPONENT(OpenMenuChecker)
public:
    // Whether the banner was meant to be visible, copied once the remote tuning is in.
    static inline bool IsShowBanner = false;

    sw::Ref<OptionMenu> optionMenu;
    // The clock speed saved when the pause began.
    float beforeTimeScale = 1.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    virtual void OptionMenuVisibilityChanged(bool isShow);
    virtual void DebugPanelVisibilityChanged(bool isShow);

    static void Reflect(sw::Fields<OpenMenuChecker>& f) {
        f.Field("optionMenu", &OpenMenuChecker::optionMenu)
            .Field("beforeTimeScale", &OpenMenuChecker::beforeTimeScale);
    }

private:
    sw::Coroutine WaitForBannerState();
    bool IsMenuShown() const;
    void Pause();
    void Resume();

    uint64_t m_debugListener = 0;
    bool m_debugPanelShown = false;
};
