#pragma once

#include <functional>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/coroutine/Coroutine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "publisher/ISdkUseUI.h"

class AgianPlayAd;
class MusicManager;

// The publisher overlay, one per process and kept across scene loads: the exit panel (back
// key, or A on a keyboard), transient tips, the more-games button of oppo channels, the debug
// button of test builds, the areas the native ads fill, and saving AppData when the
// application is left.
class SDKUseUI : public sw::Component, public ISdkUseUI {
    SW_COMPONENT(SDKUseUI)
public:
    // How long a tip stays, in real seconds (tips also show while the game is paused).
    static constexpr double kTipSeconds = 1.0;

    static inline sw::Ref<SDKUseUI> Instance;

    // Where "load_msg" and "mini_video" are drawn.
    sw::Ref<sw::RectTransform> LoadMsgIMG;
    sw::Ref<sw::RectTransform> MiniVideoIMG;
    sw::Ref<sw::Button> debugBtn;
    // The publisher SDK's debug panel; its two buttons open the SDK's own debug dialog and
    // close the panel.
    sw::Ref<sw::GameObject> debugpenl;
    sw::Ref<sw::Button> debugDialogBtn;
    sw::Ref<sw::Button> debugCloseBtn;
    sw::Ref<sw::Button> MoreBtn_op;
    // A tip: an object whose first child holds the text label.
    sw::TemplateRef showTipsPref;
    sw::Ref<sw::GameObject> panelExit;
    // The exit panel's two buttons.
    sw::Ref<sw::Button> exitBtn;
    sw::Ref<sw::Button> cancelBtn;
    // The last banner request.
    bool isshowBanner = false;
    sw::Ref<AgianPlayAd> m_againplaypanel;

    // Pauses the game and shows the exit panel (nothing while it is already open).
    void openExitPanel();
    // Exit quits through the SDK; cancel resumes and closes the panel.
    void OnExitPanelClick(bool isExit);
    void SetexitPanelEnable(bool isActive);
    // oppo channels only.
    void ShowMoreBtn(bool isshow) override;
    // A copy of showTipsPref showing `tips`, removed kTipSeconds later.
    void creatShowTips(const std::string& tips) override;
    void Ondebug();
    void OpenAgainPlayePanel(std::function<void()> callback);

    sw::ScreenRect LoadMsgRect() const override;
    sw::ScreenRect MiniVideoRect() const override;
    void SetIsshowBanner(bool isshow) override { isshowBanner = isshow; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(sw::Fields<SDKUseUI>& f);

private:
    sw::Coroutine RemoveTipLater(sw::Ref<sw::GameObject> tip);
    void SaveAppData();
    void Unsubscribe();
    void StartMusic();

    bool m_isCopy = false;
    // The clock speed the exit panel found: a pause of the option menu, the consent window
    // or the debug panel outlives it.
    float m_beforeTimeScale = 1.0f;
    // The music manager the background music was started on; a rebuilt one (the game scene
    // loaded again) gets the music too.
    sw::Ref<MusicManager> m_musicOf;
    sw::EventToken m_focusToken = 0;
    sw::EventToken m_quitToken = 0;
};
