/*
 * Keeps one publisher overlay alive across scene changes and connects its buttons, exit prompt,
 * tips and background music to the publisher bridge. Awake claims the instance and registers with
 * SdkController, Start wires the buttons, and Update watches for a new music manager and the exit
 * keys. Opening the exit prompt stops game time and cancelling it restores the saved scale, so the
 * two must stay paired. A duplicate marks itself with m_isCopy, and its Start, Update and
 * OnDestroy then do nothing.
 */
#include "publisher/SDKUseUI.h"

#include <utility>

#include "audio/MusicManager.h"
#include "data/AppData.h"
#include "data/Data.h"
#include "engine/core/ApplicationQuit.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/ApplicationFocus.h"
#include "engine/publisher/Publisher.h"
#include "engine/ui/Text.h"
#include "publisher/AgianPlayAd.h"
#include "publisher/SdkController.h"

SW_REGISTER_COMPONENT(SDKUseUI)

namespace {

const char* const kExitAdPlacement = "exit_game";

// An unassigned area gives a default-constructed rectangle instead of failing.
sw::ScreenRect ScreenRectOf(const sw::Ref<sw::RectTransform>& area) {
    if (!area) return {};
    const sw::Rect r = area->screenRect();
    return {r.x, r.y, r.width, r.height};
}

void SetButtonActive(const sw::Ref<sw::Button>& button, bool active) {
    if (button) button->gameObject()->SetActive(active);
}

void OnClick(const sw::Ref<sw::Button>& button, std::function<void()> handler) {
    // The buttons are children of the overlay and go with it, so the handlers need no
    // removing.
    if (button) (void)button->onClick.Add(std::move(handler));
}

}  // namespace

void SDKUseUI::Reflect(sw::Fields<SDKUseUI>& f) {
    f.Field("LoadMsgIMG", &SDKUseUI::LoadMsgIMG)
        .Field("MiniVideoIMG", &SDKUseUI::MiniVideoIMG)
        .Field("debugBtn", &SDKUseUI::debugBtn)
        .Field("debugpenl", &SDKUseUI::debugpenl)
        .Field("debugDialogBtn", &SDKUseUI::debugDialogBtn)
        .Field("debugCloseBtn", &SDKUseUI::debugCloseBtn)
        .Field("MoreBtn_op", &SDKUseUI::MoreBtn_op)
        .Field("showTipsPref", &SDKUseUI::showTipsPref)
        .Field("panelExit", &SDKUseUI::panelExit)
        .Field("exitBtn", &SDKUseUI::exitBtn)
        .Field("cancelBtn", &SDKUseUI::cancelBtn)
        .Field("isshowBanner", &SDKUseUI::isshowBanner)
        .Field("m_againplaypanel", &SDKUseUI::m_againplaypanel);
}

void SDKUseUI::Awake() {
    // An instance already waiting for destruction does not count, so a new overlay can take over
    // from it in the same frame.
    if (Instance && Instance.Get() != this && !Instance->IsDestroyRequested()) {
        // A second overlay (its scene loaded again) would stack a dead copy of the buttons
        // over the live one, so the whole copy goes, deactivated first so nothing on it wakes.
        m_isCopy = true;
        gameObject()->SetActive(false);
        sw::Destroy(gameObject());
        return;
    }
    sw::DontDestroyOnLoad(gameObject());
    Instance.Reset(this);
    SdkController::SetUseUI(this);
    SetButtonActive(debugBtn, SdkController::IsTest());

    // Subscribed only after the duplicate check, so a copy holds no tokens. Saving on focus loss
    // matters because a mobile system may end an app in the background without a quit event.
    m_focusToken = sw::ApplicationFocus::AddListener([this](bool hasFocus) {
        if (!hasFocus) SaveAppData();
    });
    m_quitToken = sw::ApplicationQuit::AddListener([this] { SaveAppData(); });
}

void SDKUseUI::Start() {
    if (m_isCopy) return;
    OnClick(debugBtn, [this] { Ondebug(); });
    OnClick(MoreBtn_op, [] { SdkController::MoreSplendid_op(); });
    OnClick(exitBtn, [this] { OnExitPanelClick(true); });
    OnClick(cancelBtn, [this] { OnExitPanelClick(false); });
    OnClick(debugDialogBtn, [] { SdkController::OnClickOpenDaemonScreenDebugDialog(); });
    OnClick(debugCloseBtn, [this] {
        if (debugpenl) debugpenl->SetActive(false);
    });
    // The warning is given once here; Update keeps trying silently until a manager appears.
    if (MusicManager::instance_sound) {
        StartMusic();
    } else {
        sw::Log::Warning("SDKUseUI: no MusicManager; the background music does not start");
    }
}

// Called every frame, but it starts the music once per manager: m_musicOf remembers the one
// already served, and a different manager from a later scene is served again.
void SDKUseUI::StartMusic() {
    MusicManager* music = MusicManager::instance_sound.Get();
    if (!music || music == m_musicOf.Get()) return;
    m_musicOf.Reset(music);
    music->Play(Enums_sound::SoundId::SoundBGM, false, {});
}

void SDKUseUI::Update() {
    if (m_isCopy) return;
    // The overlay outlives the scene that holds the music manager.
    StartMusic();
    // The publisher's own exit dialog takes precedence; the overlay's panel is the fallback where
    // the SDK has none.
    if (sw::Input::GetKeyDown(sw::KeyCode::Escape)) {
        sw::IPublisherSdk& sdk = sw::Publisher::Sdk();
        if (sdk.IsExitDialogSupported()) {
            sdk.OpenExitDialog();
        } else {
            openExitPanel();
        }
    }
    if (sw::Input::GetKeyDown(sw::KeyCode::A)) openExitPanel();
}

void SDKUseUI::OnDestroy() {
    if (m_isCopy) return;
    Unsubscribe();
    // A newer overlay may have taken over while this one waited for destruction, so each
    // registration is cleared only if it still points here.
    if (Instance.Get() == this) Instance.Reset();
    if (SdkController::UseUI() == this) SdkController::ClearUseUI();
}

// Both listeners capture this component, so they have to be removed before it goes away.
void SDKUseUI::Unsubscribe() {
    sw::ApplicationFocus::RemoveListener(m_focusToken);
    sw::ApplicationQuit::RemoveListener(m_quitToken);
    m_focusToken = m_quitToken = 0;
}

void SDKUseUI::openExitPanel() {
    // Opening it twice would forget whether "mini_video" was up before the first time.
    if (panelExit && panelExit->activeSelf()) return;
    // The check above protects this value too. Opening at scale 1 saves 1 and sets 0; a second
    // opening would save 0, and cancelling would then leave the game stopped.
    m_beforeTimeScale = sw::Time::timeScale();
    sw::Time::SetTimeScale(0.0f);
    SdkController::OpenYsAdWhenRead(false, SdkController::isOpenAdWhenRead);
    ShowMoreBtn(false);
    SetexitPanelEnable(true);
    if (!SdkController::GetchannelType(channelType::oppo))
        SdkController::creatCPAd(kExitAdPlacement, Data::CurrentLevel(), nullptr);
}

void SDKUseUI::OnExitPanelClick(bool isExit) {
    // Quitting leaves time stopped and the panel up; only the cancel path below undoes what
    // openExitPanel did.
    if (isExit) {
        sw::Publisher::Sdk().Quit();
        return;
    }
    sw::Time::SetTimeScale(m_beforeTimeScale);
    if (SdkController::isOpenHt) SdkController::OpenYsAdWhenRead(true, false);
    SetexitPanelEnable(false);
}

// Opening and cancelling both pass through here, so the advertisement request and the panel carry
// the same flag.
void SDKUseUI::SetexitPanelEnable(bool isActive) {
    SdkController::creatYsAD(isActive);
    if (panelExit) panelExit->SetActive(isActive);
}

void SDKUseUI::ShowMoreBtn(bool isshow) {
    // On other channels the button is not touched and keeps the state it was authored with.
    if (!SdkController::GetchannelType(channelType::oppo)) return;
    SetButtonActive(MoreBtn_op, isshow);
}

// The template must carry its label on the first child. Without one the tip still appears, with
// its authored content, and is removed as usual. Each tip has its own removal coroutine, so
// several can be up at once.
void SDKUseUI::creatShowTips(const std::string& tips) {
    sw::GameObject* tip = showTipsPref.IsSet() ? showTipsPref.Instantiate(transform()) : nullptr;
    if (!tip) {
        sw::Log::Warning("SDKUseUI: no tip template; tip not shown: " + tips);
        return;
    }
    sw::Transform* holder =
        tip->transform()->childCount() > 0 ? tip->transform()->GetChild(0) : nullptr;
    sw::Text* label = holder ? holder->gameObject()->GetComponent<sw::Text>() : nullptr;
    if (label) {
        label->SetText(tips);
    } else {
        sw::Log::Warning("SDKUseUI: the tip template has no label on its first child");
    }
    StartCoroutine(RemoveTipLater(sw::Ref<sw::GameObject>(tip)));
}

sw::Coroutine SDKUseUI::RemoveTipLater(sw::Ref<sw::GameObject> tip) {
    // Real time, because the exit prompt sets the time scale to 0 and a wait in game time would
    // not advance under it.
    co_await sw::WaitForSecondsRealtime(kTipSeconds);
    // The tip is a child of the overlay and may already be gone, so the reference is checked again
    // after the wait.
    if (sw::GameObject* t = tip.Get()) sw::Destroy(t);
}

void SDKUseUI::Ondebug() {
    if (debugpenl) debugpenl->SetActive(true);
}

// Without a panel the callback is dropped and not run. A second call before OK is pressed replaces
// the callback stored by the first.
void SDKUseUI::OpenAgainPlayePanel(std::function<void()> callback) {
    AgianPlayAd* panel = m_againplaypanel.Get();
    if (!panel) {
        sw::Log::Warning("SDKUseUI: no play-again panel");
        return;
    }
    panel->gameObject()->SetActive(true);
    panel->RefreshUI(std::move(callback));
}

sw::ScreenRect SDKUseUI::LoadMsgRect() const {
    return ScreenRectOf(LoadMsgIMG);
}

sw::ScreenRect SDKUseUI::MiniVideoRect() const {
    return ScreenRectOf(MiniVideoIMG);
}

// Both the focus and the quit listener end here, so a session can save many times, and quitting
// after a focus loss saves again.
void SDKUseUI::SaveAppData() {
    AppData::Instance().SaveData();
}
